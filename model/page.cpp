/*
 * Keeps a page's objects in three layer lists: index 0 for background images, 2 for animations and
 * clocks, and 1 for everything else, with the front of each list as its top. The page deletes its
 * objects when it is destroyed. Serialization writes layers top first as a type byte plus object
 * data, ended by a zero byte, and reads into side lists that join the page only when the whole
 * stream succeeds. Edits call MarkChanged, which renews a time-and-counter stamp and notifies the
 * owning page array.
 */
#include "model/page.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "devices/runtime_state.h"
#include "model/doc_version.h"
#include "model/editor_hooks.h"
#include "model/object_factory.h"
#include "model/page_array.h"
#include "model/page_object.h"
#include "model/playout_state.h"
#include "model/shape_object.h"
#include "platform/fw_archive.h"
#include "render/page_thumbnail.h"
#include "render/shared_attr_table.h"

namespace {

constexpr int kThumbnailWidth = 120;
constexpr int kThumbnailHeight = 90;

// Layers top first (the command walk) and bottom first (drawing, tracking).
constexpr int kLayersTopFirst[kLayerCount] = {2, 1, 0};

// Copies the layer's pointers so that a walk survives objects being removed or moved while it
// runs.
std::vector<CPageObject*> Snapshot(const CObjectLayer& layer) {
    return std::vector<CPageObject*>(layer.begin(), layer.end());
}

bool TypeIn(int type, int a, int b, int c) {
    return type == a || type == b || type == c;
}

}  // namespace

CPage::CPage(CPageArray* owner)
    : m_owner(owner),
      m_thumbnail(std::make_unique<CPageThumbnail>(CSize(kThumbnailWidth, kThumbnailHeight))) {
    TakeFreshStamp();
}

CPage::~CPage() {
    for (CObjectLayer& layer : m_layers) {
        for (CPageObject* object : layer) {
            object->SetPage(nullptr);
            delete object;
        }
        layer.clear();
    }
}

void CPage::TakeFreshStamp() {
    m_stampTime = static_cast<int32_t>(std::time(nullptr));
    m_stampCounter = g_sysState.NextPageStamp();
}

// Every object of the source gets CMD_RESET_MARKS first. The copy keeps the source's stamp, so
// StampDiffers reports the two pages as the same until one of them changes.
std::unique_ptr<CPage> CPage::Clone(CPageArray* owner) const {
    ResetMarks();
    auto copy = std::make_unique<CPage>(owner);
    copy->m_stampTime = m_stampTime;
    copy->m_stampCounter = m_stampCounter;
    copy->m_effect = m_effect;
    copy->m_thumbnail->CopyFrom(*m_thumbnail);
    copy->m_measured = m_measured;
    copy->m_picturesJoined = m_picturesJoined;
    for (int i = 0; i < kLayerCount; ++i) {
        for (const CPageObject* object : m_layers[i]) {
            copy->m_layers[i].push_back(object->Clone(copy.get()));
        }
    }
    return copy;
}

// Inside an UnchangedScope, where m_unchangedDepth is above zero, a change renews no stamp and
// notifies nobody; EnsureMeasured relies on this so that remeasuring is not counted as an edit.
void CPage::MarkChanged() {
    if (m_unchangedDepth > 0) return;
    m_stampTime = static_cast<int32_t>(std::time(nullptr));
    m_stampCounter = g_sysState.NextPageStamp();
    if (m_owner) m_owner->NotifyOwner();
}

// Both parts must match; the time has only second resolution, so two stamps taken within the same
// second differ only in their counters.
bool CPage::StampDiffers(const CPage& other) const {
    return m_stampTime != other.m_stampTime || m_stampCounter != other.m_stampCounter;
}

void CPage::InvalidateRect(const CRect& rect) {
    if (m_view) m_view->AddCanvasDirtyRect(rect);
    m_thumbnail->AddDirtyRect(rect);
}

void CPage::Serialize(platform::FwArchive& ar) {
    if (ar.IsStoring()) {
        m_effect.Serialize(ar);
        m_thumbnail->Serialize(ar);
        SerializeObjects(ar, false);
        return;
    }
    // The effect and thumbnail are read into locals and replace the page's own only after the
    // objects have read, so a throw anywhere leaves them as they were.
    CPageEffect effect;
    effect.Serialize(ar);
    // The thumbnail reads only from documents that have one and marks itself for rebuilding.
    CPageThumbnail thumbnail(CSize(kThumbnailWidth, kThumbnailHeight));
    thumbnail.Serialize(ar);
    SerializeObjects(ar, false);
    m_effect = effect;
    m_thumbnail->TakeFrom(thumbnail);
    // A loaded page always gets a new stamp, never one taken from the stream.
    TakeFreshStamp();
}

CPage::CPage(CPageArray* owner, ForReading)
    : m_owner(owner),
      m_thumbnail(std::make_unique<CPageThumbnail>(CSize(kThumbnailWidth, kThumbnailHeight),
                                                   CPageThumbnail::Unfilled{})) {
    TakeFreshStamp();
}

// Reads straight into a new page; if a read throws, the unique_ptr destroys the half-read page.
std::unique_ptr<CPage> CPage::ReadNew(CPageArray* owner, platform::FwArchive& ar) {
    std::unique_ptr<CPage> page(new CPage(owner, ForReading{}));
    page->m_effect.Serialize(ar);
    page->m_thumbnail->ReadUnfilled(ar);
    page->SerializeObjects(ar, false);
    page->TakeFreshStamp();
    return page;
}

namespace {

// Makes a stream's shared-attribute table reachable from the page for one call.
class StreamAttrScope {
public:
    // For one SerializeObjects call, m_streamAttrs points at that call's local table, and the
    // destructor clears it again even on an exception, so no pointer to the destroyed table
    // remains.
    StreamAttrScope(SharedAttrTable*& slot, SharedAttrTable& table) : m_slot(slot) {
        m_slot = &table;
    }
    ~StreamAttrScope() { m_slot = nullptr; }
    StreamAttrScope(const StreamAttrScope&) = delete;
    StreamAttrScope& operator=(const StreamAttrScope&) = delete;

private:
    SharedAttrTable*& m_slot;
};

}  // namespace

// With selectedOnly set, storing writes only the selected objects and loading marks every object
// it reads as selected.
void CPage::SerializeObjects(platform::FwArchive& ar, bool selectedOnly) {
    SharedAttrTable table;
    StreamAttrScope scope(m_streamAttrs, table);
    if (ar.IsStoring()) {
        table.BeginWrite();
        for (int l : kLayersTopFirst) {
            for (CPageObject* object : m_layers[l]) {
                if (selectedOnly && !object->TestFlags(OBJ_SELECTED)) continue;
                // The zero byte written at the end closes the list, so type 0 can never be an
                // object type.
                ar.WriteByte(static_cast<uint8_t>(object->GetType()));
                object->Serialize(ar);
            }
        }
        ar.WriteByte(0);
        return;
    }
    // Objects read go above what each layer held, in stream order; nothing joins the page
    // unless the whole stream reads.
    CObjectLayer read[kLayerCount];
    auto discard = [&read] {
        for (CObjectLayer& layer : read) {
            for (CPageObject* object : layer) {
                object->SetPage(nullptr);
                delete object;
            }
            layer.clear();
        }
    };
    table.BeginRead();
    try {
        for (;;) {
            const int type = ar.ReadByte();
            if (type == 0) break;
            // A type byte outside kMinObjectType..kMaxObjectType is passed over with no data read
            // for it, and reading goes on at the very next byte.
            if (type < kMinObjectType || type > kMaxObjectType) continue;  // skipped
            CPageObject* object = CreateObjectOfType(type, this);
            if (!object) throw platform::ArchiveException(platform::ArchiveException::badClass);
            NoteObjectType(type);
            // The object goes into its side list before it reads itself, so discard also deletes
            // it when its own read throws.
            read[LayerOfType(type)].push_back(object);
            object->Serialize(ar);
        }
    } catch (...) {
        discard();
        throw;
    }
    table.EndRead();
    for (int l = 0; l < kLayerCount; ++l) {
        for (CPageObject* object : read[l]) {
            if (selectedOnly) object->SetFlags(OBJ_SELECTED);
        }
        // Splicing at the front puts what was read on top of each layer in stream order: a layer
        // holding A that reads B then C becomes B, C, A with B on top.
        m_layers[l].splice(m_layers[l].begin(), read[l]);
    }
    // Objects just read have not been measured, so the next EnsureMeasured remeasures the page.
    m_measured = false;
}

// The object goes on top of the layer its type belongs to, and the page's destructor will delete
// it.
CPageObject* CPage::InsertObject(CPageObject* object) {
    object->SetPage(this);
    NoteObjectType(object->GetType());
    m_layers[LayerOfType(object->GetType())].push_front(object);
    return object;
}

CPageObject* CPage::InsertShape(CPoint point) {
    return InsertObject(new CShapeObject(this, point));
}

CObjectLayer* CPage::LayerHolding(const CPageObject* object) {
    for (CObjectLayer& layer : m_layers) {
        for (const CPageObject* o : layer) {
            if (o == object) return &layer;
        }
    }
    return nullptr;
}

// The object is only unlinked, not deleted.
void CPage::RemoveObject(CPageObject* object) {
    if (CObjectLayer* layer = LayerHolding(object)) layer->remove(object);
    // No pointer of the page may outlive the object.
    if (m_current == object) m_current = nullptr;
    if (m_found == object) m_found = nullptr;
}

// The old object is deactivated only after m_current names the new one. The current object is
// activated again even when it was already current.
void CPage::SetCurrentObject(CPageObject* object) {
    if (object != m_current) {
        CPageObject* old = m_current;
        m_current = object;
        if (old) old->Deactivate();
    }
    if (m_current) m_current->Activate();
}

CPageObject* CPage::ObjectFromPoint(CPoint point) const {
    for (int l : kLayersTopFirst) {
        for (CPageObject* object : m_layers[l]) {
            if (object->HitTest(point)) return object;
        }
    }
    return nullptr;
}

// Objects get the command top first. An object returning 0 ends the walk of its own layer only,
// and the next layer is still walked. For align and same-size, an undo step is recorded in advance
// and dropped again when no object set bObjectChanged.
void CPage::DoObjectCommand(int code, CommandParam param) {
    g_sysState.bObjectChanged = 0;
    IAppContext* context = GetAppContext();
    IUndoSink* undo = context ? context->ActiveUndo() : nullptr;
    const bool undoable = code == CMD_ALIGN || code == CMD_SAME_SIZE;
    if (undoable && undo) undo->RecordUndo(0, -1);
    for (int l : kLayersTopFirst) {
        CObjectLayer& layer = m_layers[l];
        for (auto it = layer.begin(); it != layer.end();) {
            CPageObject* object = *it++;  // the object may delete itself
            if (object->DoCommand(code, param) == 0) break;
        }
    }
    if (undoable && undo && !g_sysState.bObjectChanged) undo->DropLastUndo();
}

void CPage::ResetMarks() const {
    for (int l : kLayersTopFirst) {
        for (CPageObject* object : Snapshot(m_layers[l])) object->DoCommand(CMD_RESET_MARKS, 0);
    }
}

CPageObject* CPage::SelectTextAbove(CPageObject* reference) {
    return SelectNearestText(CMD_TEXT_ABOVE, reference);
}

CPageObject* CPage::SelectTextBelow(CPageObject* reference) {
    return SelectNearestText(CMD_TEXT_BELOW, reference);
}

// m_found is cleared first so that only a result from this walk is read. A found object other than
// the current one takes over from the whole selection.
CPageObject* CPage::SelectNearestText(int code, CPageObject* reference) {
    m_found = nullptr;
    DoObjectCommand(code, PointerParam(reference));
    if (m_found && m_found != m_current) {
        DoObjectCommand(CMD_DESELECT);
        SetCurrentObject(m_found);
    }
    return m_found;
}

// Copies go in front of the layer's original first object, in walk order: a layer A(selected), B,
// C(selected) becomes A', C', A, B, C. Every object is walked from a snapshot, so copies are never
// copied again.
void CPage::DuplicateSelected() {
    ResetMarks();
    CPageObject* newCurrent = nullptr;
    for (CObjectLayer& layer : m_layers) {
        const auto head = layer.begin();
        for (CPageObject* object : Snapshot(layer)) {
            if (!object->TestFlags(OBJ_SELECTED)) continue;
            CPageObject* copy = object->Duplicate();
            NoteObjectType(copy->GetType());
            layer.insert(head, copy);
            if (object == m_current) newCurrent = copy;
            MarkChanged();
        }
    }
    // Only now: the old current object may delete itself (an empty one), and the walk
    // above must not lose its place.
    if (newCurrent) SetCurrentObject(newCurrent);
}

// Selected objects of all layers, taken top first, are joined into one chain of previous and next
// links; with fewer than two selected, no links change.
void CPage::GroupSelected() {
    std::vector<CPageObject*> chain;
    for (int l : kLayersTopFirst) {
        for (CPageObject* object : m_layers[l]) {
            if (object->TestFlags(OBJ_SELECTED)) chain.push_back(object);
        }
    }
    if (chain.size() < 2) return;
    for (size_t i = 0; i < chain.size(); ++i) {
        chain[i]->SetGroupLinks(i > 0 ? chain[i - 1] : nullptr,
                                i + 1 < chain.size() ? chain[i + 1] : nullptr);
    }
}

// Only selected objects lose their links; an unselected member of the same chain keeps its links
// to them.
void CPage::UngroupSelected() {
    for (CObjectLayer& layer : m_layers) {
        for (CPageObject* object : layer) {
            if (object->TestFlags(OBJ_SELECTED)) object->SetGroupLinks(nullptr, nullptr);
        }
    }
}

// Each layer is handled on its own, and objects never change layer. Front takes the first
// unselected object walked as the anchor, and forward takes the latest one. For a top-first layer
// A, C, B(selected), front gives B, A, C and forward gives A, B, C.
bool CPage::ChangeZOrder(int mode) {
    if (mode < ZORDER_FRONT || mode > ZORDER_BACKWARD) return false;
    // Front and forward walk from the top and move objects just above the anchor; back and
    // backward walk from the bottom and move them just below it.
    const bool fromTop = mode == ZORDER_FRONT || mode == ZORDER_FORWARD;
    const bool firstAnchor = mode == ZORDER_FRONT || mode == ZORDER_BACK;
    bool anyMoved = false;
    for (CObjectLayer& layer : m_layers) {
        std::vector<CPageObject*> walk = Snapshot(layer);
        if (!fromTop) std::reverse(walk.begin(), walk.end());
        std::vector<CPageObject*> moved;
        CObjectLayer::iterator anchor = layer.end();
        for (CPageObject* object : walk) {
            auto it = std::find(layer.begin(), layer.end(), object);
            if (!object->TestFlags(OBJ_SELECTED)) {
                if (anchor == layer.end() || !firstAnchor) anchor = it;
                continue;
            }
            // A selected object walked before any unselected one is already at that end of the
            // layer and stays where it is.
            if (anchor == layer.end()) continue;
            layer.splice(fromTop ? anchor : std::next(anchor), layer, it);
            moved.push_back(object);
        }
        // Only the objects that moved are redrawn, each over its own bounds.
        for (CPageObject* object : moved) object->Invalidate(object->GetBounds());
        if (!moved.empty()) anyMoved = true;
    }
    return anyMoved;
}

// Layers go from 0 to 2, and each is walked from its back, so the bottom object tracks first.
void CPage::TrackSelected(IMarkPainter& painter, CPoint offset, int handle, int flags) {
    for (CObjectLayer& layer : m_layers) {
        for (auto it = layer.rbegin(); it != layer.rend(); ++it) {
            (*it)->TrackStep(painter, offset, handle, flags);
        }
    }
}

void CPage::EndTrackSelected(IMarkPainter& painter, CPoint offset, int handle, int flags) {
    for (CObjectLayer& layer : m_layers) {
        for (auto it = layer.rbegin(); it != layer.rend(); ++it) {
            (*it)->EndTrack(painter, offset, handle, flags);
        }
    }
}

int CPage::CountSelected() const {
    int n = 0;
    for (const CObjectLayer& layer : m_layers) {
        for (const CPageObject* object : layer) n += object->TestFlags(OBJ_SELECTED) ? 1 : 0;
    }
    return n;
}

// An object counts when its type equals any of the three; to count a single type, pass it three
// times.
int CPage::CountObjectsOfType(int a, int b, int c) const {
    int n = 0;
    for (const CObjectLayer& layer : m_layers) {
        for (const CPageObject* object : layer) n += TypeIn(object->GetType(), a, b, c) ? 1 : 0;
    }
    return n;
}

// n is zero-based and counts matching objects bottom first from layer 0, so n = 1 returns the
// second match from the bottom.
CPageObject* CPage::GetObjectOfType(int n, int a, int b, int c) const {
    for (const CObjectLayer& layer : m_layers) {
        for (auto it = layer.rbegin(); it != layer.rend(); ++it) {
            if (TypeIn((*it)->GetType(), a, b, c) && n-- == 0) return *it;
        }
    }
    return nullptr;
}

CRect CPage::GetObjectsRect() const {
    CRect all;
    for (const CObjectLayer& layer : m_layers) {
        for (const CPageObject* object : layer) all.UnionRect(all, object->PageBounds());
    }
    return all;
}

bool CPage::IsEmpty() const {
    for (const CObjectLayer& layer : m_layers) {
        if (!layer.empty()) return false;
    }
    return true;
}

// Setting the type the page already has changes nothing and renews no stamp.
void CPage::SetEffectType(int type) {
    if (m_effect.type == type) return;
    MarkChanged();
    m_effect.ChangeType(type);
}

void CPage::DrawSelections(IMarkPainter& painter) {
    for (CObjectLayer& layer : m_layers) {
        for (auto it = layer.rbegin(); it != layer.rend(); ++it) (*it)->DrawSelection(painter);
    }
}

// Objects are remeasured from a snapshot, so an object that removes itself during Remeasure does
// not break the walk.
void CPage::EnsureMeasured() {
    if (m_measured) return;
    const UnchangedScope unchanged(*this);  // measuring is no change
    for (CObjectLayer& layer : m_layers) {
        for (CPageObject* object : Snapshot(layer)) object->Remeasure();
    }
    m_measured = true;
}

// Returns 1 when pictures are not joined, when a check is already running on this thread, or when
// every picture file resolves. It returns 0 once any picture fails, and every later picture is
// then checked quietly, so the operator is asked at most once.
int CPage::CheckExternalFiles(bool quiet) {
    if (!m_picturesJoined) return 1;
    // Only the editor's thread may ask the operator (playout prepares pages on its own).
    if (!OnEditorThread()) quiet = true;
    // A prompt may run a message loop that calls back in; one check per thread at a time.
    thread_local bool running = false;
    if (running) return 1;
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } guard(running);
    bool all = true;
    for (CObjectLayer& layer : m_layers) {
        // Bottom-up; the object asked may delete itself, so the next one is taken first.
        auto it = layer.end();
        while (it != layer.begin()) {
            const auto current = std::prev(it);
            const bool last = current == layer.begin();
            const auto next = last ? layer.end() : std::prev(current);
            CPageObject* object = *current;
            const int type = object->GetType();
            if (NamesPictureFile(type) && object->ResolveMissingFile(quiet) == 0) {
                all = false;
                quiet = true;
            }
            if (last) break;
            // The walk resumes from the element after `next` rather than from `current`, which
            // stays valid even if the current object was erased.
            it = std::next(next);
        }
    }
    return all ? 1 : 0;
}

// The same check as CheckExternalFiles, but it asks nobody and stops at the first missing file.
bool CPage::HasAllExternalFiles() const {
    if (!m_picturesJoined) return true;
    for (const CObjectLayer& layer : m_layers) {
        for (const CPageObject* object : layer) {
            const int type = object->GetType();
            if (NamesPictureFile(type) && !object->FileExists()) {
                return false;
            }
        }
    }
    return true;
}

// Takes up to two non-empty lines from text objects in layers 1 and 2, bottom first, and ends each
// line with '\r'; for the text "Hi\r\rThere\r" the result is "Hi\rThere\r". Background images in
// layer 0 are never read.
std::string CPage::GetCaptionText() const {
    std::string caption, line;
    int lines = 0;
    for (int l = 1; l < kLayerCount && lines < 2; ++l) {
        const CObjectLayer& layer = m_layers[l];
        for (auto it = layer.rbegin(); it != layer.rend() && lines < 2; ++it) {
            if ((*it)->GetType() != OBJ_TEXT) continue;
            for (char ch : (*it)->GetText()) {
                if (ch != 0 && ch != '\r') {
                    line += ch;
                    continue;
                }
                if (line.empty()) continue;
                caption += line + '\r';
                line.clear();
                if (++lines == 2) break;
            }
        }
    }
    return caption;
}

bool CPage::NamesPictureFile(int type) {
    return type == OBJ_IMAGE || type == OBJ_BACK_IMAGE;
}

// Background images go to the bottom layer, animations and clocks to the top layer, and every
// other type to the middle layer.
int CPage::LayerOfType(int type) {
    switch (type) {
        case OBJ_BACK_IMAGE:
            return 0;
        case OBJ_ANIM:
        case OBJ_CLOCK:
        case OBJ_RESIDENT_CLOCK:
            return 2;
        default:
            return 1;
    }
}
