// One page of a document: its objects in three layers, its transition record, its
// thumbnail and the change stamp that tells copies and caches whether they are stale.
#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>

#include "model/page_command.h"
#include "model/page_effect.h"
#include "platform/geometry.h"

namespace platform {
class ByteStream;
class FwArchive;
}  // namespace platform
class CBackImageObject;
class CCharCell;
class CClockObject;
class CImageObject;
class CResidentClockObject;
class CTextObject;
class CTextImportReader;
class CPageArray;
class CPageObject;
class CPageThumbnail;
class CRenderCanvas;
class IMarkPainter;
class IPageView;
class SharedAttrTable;
struct PreparedFrames;

// A layer; the head is the top of the z-order. The page owns the objects.
using CObjectLayer = std::list<CPageObject*>;

enum RenderMode : int { RENDER_ALL = 0, RENDER_NO_CLOCKS = 1, RENDER_REVEAL = 2 };

// ChangeZOrder modes.
enum : int { ZORDER_FRONT = 0, ZORDER_BACK = 1, ZORDER_FORWARD = 2, ZORDER_BACKWARD = 3 };

constexpr int kLayerCount = 3;

class CPage {
public:
    explicit CPage(CPageArray* owner = nullptr);
    CPage(const CPage&) = delete;
    CPage& operator=(const CPage&) = delete;
    ~CPage();

private:
    // A page for ReadNew to fill, its thumbnail cells not yet set.
    struct ForReading {};
    CPage(CPageArray* owner, ForReading);

public:
    // A copy with the same stamp, transition record, thumbnail and objects; no view, no
    // current object, not prepared.
    std::unique_ptr<CPage> Clone(CPageArray* owner) const;
    void SetOwner(CPageArray* owner) { m_owner = owner; }
    CPageArray* GetOwner() const { return m_owner; }

    // Change tracking.
    void MarkChanged();
    bool StampDiffers(const CPage& other) const;
    int32_t GetStampTime() const { return m_stampTime; }
    int32_t GetStampCounter() const { return m_stampCounter; }
    // A page rectangle to repaint: the view's page canvas and the thumbnail.
    void InvalidateRect(const CRect& rect);

    // File record: transition record, thumbnail, object stream.
    void Serialize(platform::FwArchive& ar);
    // A page read from its record: the record goes straight into the new page's own parts,
    // with the same result as Serialize on a new page. A failed read throws and makes no page.
    static std::unique_ptr<CPage> ReadNew(CPageArray* owner, platform::FwArchive& ar);
    // The object stream; with selectedOnly, only selected objects are written and the
    // objects read are selected. A failed read leaves the page as it was.
    void SerializeObjects(platform::FwArchive& ar, bool selectedOnly);
    // The shared-attribute table of the stream being written or read (null otherwise).
    SharedAttrTable* GetStreamAttrTable() const { return m_streamAttrs; }

    // Objects.
    // Puts a new object on top of its type's layer; the page takes it.
    CPageObject* InsertObject(CPageObject* object);
    CPageObject* InsertShape(CPoint point);
    CTextObject* InsertText(CPoint point);
    // A picture at the top-left of what the view shows; the chooser when the path is
    // empty. Null, and nothing kept, when no usable file was named.
    CImageObject* InsertImage(const std::string& path);
    CBackImageObject* InsertBackImage();
    // A clock centred on what the view shows.
    CClockObject* InsertClock(int mode, const std::string& format, int32_t limit, int32_t start,
                              int32_t end);
    CResidentClockObject* InsertResidentClock(const std::string& format);
    // Fills the page with text objects from the reader's next lines, up to a page-end
    // marker, the bottom margin or the end of the text.
    void ImportText(CTextImportReader& reader);
    // Takes the object out of its layer without deleting it.
    void RemoveObject(CPageObject* object);
    void SetCurrentObject(CPageObject* object);
    CPageObject* GetCurrentObject() const { return m_current; }
    CPageObject* GetFoundObject() const { return m_found; }
    void SetFoundObject(CPageObject* object) { m_found = object; }
    CPageObject* ObjectFromPoint(CPoint point) const;
    void DoObjectCommand(int code, CommandParam param = 0);
    CPageObject* SelectTextAbove(CPageObject* reference);
    CPageObject* SelectTextBelow(CPageObject* reference);
    void DuplicateSelected();
    void GroupSelected();
    void UngroupSelected();
    bool ChangeZOrder(int mode);
    void TrackSelected(IMarkPainter& painter, CPoint offset, int handle, int flags);
    void EndTrackSelected(IMarkPainter& painter, CPoint offset, int handle, int flags);
    int CountSelected() const;
    int CountObjectsOfType(int a, int b = -1, int c = -1) const;
    CPageObject* GetObjectOfType(int n, int a, int b = -1, int c = -1) const;
    CRect GetObjectsRect() const;
    bool IsEmpty() const;
    const CObjectLayer& GetLayer(int layer) const { return m_layers[layer]; }

    // Transition record.
    const CPageEffect& GetEffect() const { return m_effect; }
    void SetEffect(const CPageEffect& effect) { m_effect.CopyFrom(effect); }
    void SetEffectType(int type);

    // Drawing.
    int Render(CRenderCanvas& canvas, int mode);
    void RenderRevealRect(CRenderCanvas& canvas, const CRect& rect);
    void DrawSelections(IMarkPainter& painter);
    CCharCell* GetRevealCursor() const { return m_revealCursor; }
    void SetRevealCursor(CCharCell* cell) { m_revealCursor = cell; }

    // Files that pictures refer to. Prompts for missing files (quietly when asked, and
    // for every object after the first left unresolved); nonzero when all resolved.
    int CheckExternalFiles(bool quiet);
    bool HasAllExternalFiles() const;

    // Playout.
    void EnsureMeasured();
    // At most two CR-terminated lines from the text objects, bottom-up (the keypad display).
    std::string GetCaptionText() const;
    bool IsMeasured() const { return m_measured; }
    bool IsPrepared() const { return m_prepared; }
    void SetPrepared(bool prepared) { m_prepared = prepared; }
    // The strip cache file of a roll or crawl page at this index of the run: g_tempDir /
    // "<index>.Roll" (or .Cut, .Crawl, .Reveal by page type).
    std::filesystem::path GetStripCachePath(int index) const;
    // Makes the page ready to air and sets the prepared flag: a roll or crawl strip is
    // rendered into its file unless the file already holds this page's stamp.
    void UpdateStripCache(CRenderCanvas& canvas, int index);
    // Renders a roll or crawl page window by window and writes the line count and the coded
    // lines; throws platform::FileException when a write fails.
    void RenderStrip(CRenderCanvas& canvas, platform::ByteStream& file);
    // The page's playout pixels: the coded strip of a roll or crawl, the frame of a cut or
    // typing page. Answers out.lines; on failure out is Reset() and a
    // platform::FileException passes on. The canvas is frame-sized at least.
    int PrepareFrames(CRenderCanvas& canvas, int index, PreparedFrames& out);

    IPageView* GetView() const { return m_view; }
    void SetView(IPageView* view) { m_view = view; }
    CPageThumbnail& GetThumbnail() { return *m_thumbnail; }
    const CPageThumbnail& GetThumbnail() const { return *m_thumbnail; }

    // The layer that objects of a type live in.
    static int LayerOfType(int type);

private:
    // CMD_RESET_MARKS to every object, leaving the object-changed flag alone (clones are
    // made on the playout thread too).
    void ResetMarks() const;
    void TakeFreshStamp();
    // While held, object invalidations repaint but are no change of the page: measuring and
    // drawing lay text out, and a run page's strip file carries the stamp it had before.
    class UnchangedScope {
    public:
        explicit UnchangedScope(CPage& page) : m_page(page) { ++m_page.m_unchangedDepth; }
        ~UnchangedScope() { --m_page.m_unchangedDepth; }
        UnchangedScope(const UnchangedScope&) = delete;
        UnchangedScope& operator=(const UnchangedScope&) = delete;

    private:
        CPage& m_page;
    };
    // Finds the nearest text above or below the reference and makes it current.
    CPageObject* SelectNearestText(int code, CPageObject* reference);
    CObjectLayer* LayerHolding(const CPageObject* object);
    // Notes an object of the type joining the page.
    void NoteObjectType(int type) {
        if (NamesPictureFile(type)) m_picturesJoined = true;
    }
    static bool NamesPictureFile(int type);

    CPageArray* m_owner = nullptr;
    CPageEffect m_effect;
    CPageObject* m_current = nullptr;
    bool m_measured = true;
    int m_unchangedDepth = 0;
    int32_t m_stampTime = 0;
    int32_t m_stampCounter = 0;
    IPageView* m_view = nullptr;
    CObjectLayer m_layers[kLayerCount];
    CPageObject* m_found = nullptr;
    std::unique_ptr<CPageThumbnail> m_thumbnail;
    bool m_prepared = false;
    CCharCell* m_revealCursor = nullptr;
    SharedAttrTable* m_streamAttrs = nullptr;
    // Whether an object naming a picture file ever joined the page: pages of text alone are
    // not walked for files to check.
    bool m_picturesJoined = false;
};
