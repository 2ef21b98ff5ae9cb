/*
 * Keeps the file, transparency and stored form of the picture objects, and lets the operator
 * replace or drop a picture whose file is missing. An object's file is an entry in g_imageFileList
 * under the key of its view, taken with AddRef and given back with Release. Every path that takes
 * a new entry gives back the old one first, and the destructor gives back the last. A rename
 * through SetFile, ResolveMissingFile or a chooser acts on that shared entry, so every object
 * holding it follows. The declined mark set on the entry also keeps later objects from asking the
 * operator again.
 */
#include "model/image_object.h"

#include <algorithm>
#include <vector>

#include "devices/runtime_state.h"
#include "devices/working_folders.h"
#include "model/attr_edit_clock.h"
#include "model/doc_version.h"
#include "model/editor_hooks.h"
#include "model/package/package_entry.h"
#include "model/page.h"
#include "model/playout_state.h"
#include "model/ui_language.h"
#include "platform/fw_archive.h"
#include "platform/paths.h"
#include "render/image_cache.h"

namespace {

// Documents from this version on store the transparency.
constexpr int kTransparencyVersion = 13;
// Longest path a record may name.
constexpr size_t kMaxPathLength = 4096;

// Passed to the picture chooser as description and pattern pairs separated by bars.
const char kImageFilter[] =
    "Image Files (*.tga;*.bmp;*.jpg)|*.tga;*.bmp;*.jpg|All Files (*.*)|*.*||";
const char kAnimFilter[] = "Sandrel Files (*.wqf)|*.wqf||";
// String 32921.
const char kDeleteQuestionEn[] = "Do you want to delete all objects using this external file?";
// The second text UiText can return in place of kDeleteQuestionEn.
const char kDeleteQuestionKo[] =
    "\xC0\xCC \xBF\xDC\xBA\xCE \xC6\xC4\xC0\xCF\xC0\xBB \xBB\xE7\xBF\xEB\xC7\xCF\xB4\xC2 "
    "\xB8\xF0\xB5\xE7 \xB0\xB4\xC3\xBC\xB8\xA6 \xBB\xE8\xC1\xA6\xC7\xCF\xB0\xDA\xBD\xC0"
    "\xB4\xCF\xB1\xEE?";

// Null when no context is installed or it has no prompt; callers then treat the question as
// unanswered.
IUserPrompt* Prompt() {
    IAppContext* context = GetAppContext();
    return context ? context->Prompt() : nullptr;
}

// A picture's path in a package being imported: the package folder and the file's name.
// A name that is empty or a dot name names no file there.
std::string PackagePath(const std::string& path) {
    // Either separator counts, so "C:\\pics\\a.tga" and "pics/a.tga" both give the name "a.tga".
    const size_t cut = path.find_last_of("\\/");
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    // A dot name would join to the package folder itself or to its parent.
    if (name.empty() || name == "." || name == "..") return {};
    return platform::PathToCp949(g_packageDir / platform::PathFromCp949(name));
}

}  // namespace

CImageObject::CImageObject(CPage* page) : CPageObject(page) {}

CImageObject::CImageObject(CPage* page, CPoint point) : CPageObject(page, point) {}

CImageObject::~CImageObject() {
    g_imageFileList.Release(m_file);
}

ImageOwnerKey CImageObject::OwnerKey() const {
    return GetView();
}

// Storing always writes the transparency; loading reads it only from version 13 on, so older
// documents load with 0.
void CImageObject::Serialize(platform::FwArchive& ar) {
    CPageObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(GetFilePath());
        ar.WriteInt(m_transparency);
        return;
    }
    std::string path = ar.ReadString(kMaxPathLength);
    const int32_t transparency = DocVersionOf(ar) >= kTransparencyVersion ? ar.ReadInt() : 0;
    // During a package import only the file name is kept and looked for in the package folder;
    // otherwise a set rename list, taken as a vector of CPackageRename, maps the stored path.
    if (g_sysState.bPackageImport)
        path = PackagePath(path);
    else if (g_sysState.pPackageRenames)
        path = MapRenamedPath(
            path, *static_cast<const std::vector<CPackageRename>*>(g_sysState.pPackageRenames));
    // A stored value out of range loads clamped, for example 140 as 100.
    m_transparency = std::clamp(transparency, 0, 100);
    // Releasing first keeps a second load into the same object from leaving its old share held.
    g_imageFileList.Release(m_file);
    m_file = g_imageFileList.AddRef(path, OwnerKey());
}

// Each type builds its own class so that GetType and its overrides survive the copy.
CPageObject* CImageObject::Clone(CPage* page) const {
    auto* copy = new CImageObject(page);
    copy->CopyFrom(*this);
    return copy;
}

CPageObject* CBackImageObject::Clone(CPage* page) const {
    auto* copy = new CBackImageObject(page);
    copy->CopyFrom(*this);
    return copy;
}

CPageObject* CAnimObject::Clone(CPage* page) const {
    auto* copy = new CAnimObject(page);
    copy->CopyFrom(*this);
    return copy;
}

void CImageObject::CopyFrom(const CImageObject& other) {
    CopyBaseFrom(other);
    g_imageFileList.Release(m_file);
    // The copy takes its own share under its own view's key; a source with no file leaves the copy
    // without one.
    m_file = other.m_file ? g_imageFileList.AddRef(other.GetFilePath(), OwnerKey()) : nullptr;
    m_transparency = other.m_transparency;
}

// The frame is joined in so that invalidating m_bounds repaints the whole picture.
void CImageObject::RecalcBounds() {
    CPageObject::RecalcBounds();
    m_bounds.UnionRect(m_bounds, m_frame);
}

void CImageObject::Activate() {
    CPageObject::Activate();
    if (IPageView* view = GetView()) view->SetColorPaneTarget(m_transparency);
}

// The undo step is asked for only on a real change and only when AttrEditStartsNewStep says this
// time starts one; the edit time is stored even without an undo sink.
void CImageObject::SetTransparency(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent != m_transparency) {
        const int now = AttrEditNow();
        IAppContext* context = GetAppContext();
        IUndoSink* undo = context ? context->ActiveUndo() : nullptr;
        if (undo && AttrEditStartsNewStep(now)) undo->RecordUndo(0, -1);
        SetLastAttrEditTime(now);
    }
    m_transparency = percent;
}

std::string CImageObject::GetFilePath() const {
    return g_imageFileList.GetPath(m_file);
}

std::string CImageObject::ChooseWith(const char* filter, std::filesystem::path& folder,
                                     const std::string& initialName) {
    IUserPrompt* prompt = Prompt();
    if (!prompt) return {};
    // A stored name is a Windows path: its file name after the last separator, and its folder
    // where that still exists, so that the operator sees which file is sought and where.
    const size_t cut = initialName.find_last_of("\\/");
    const std::string name = cut == std::string::npos ? initialName : initialName.substr(cut + 1);
    // The remembered folder of this kind of object, used when the stored folder does not exist
    // here.
    std::string start = platform::PathToCp949(folder);
    if (cut != std::string::npos) {
        // The folder part keeps its trailing separator: "C:\\pics\\a.tga" gives "C:\\pics\\" to
        // resolve and "a.tga" for the name box.
        const auto stored =
            platform::ResolveWindowsPath(std::string_view(initialName).substr(0, cut + 1));
        std::error_code ec;
        // A drive's root ("C:\\") has no counterpart here: not the root of this system.
        if (stored && stored->has_relative_path() && std::filesystem::is_directory(*stored, ec))
            start = platform::PathToCp949(*stored);
    }
    const std::string chosen = prompt->ChoosePictureFile(filter, start, name);
    // The remembered folder follows the operator's choice; a cancel leaves it as it was.
    if (!chosen.empty()) folder = platform::PathFromCp949(chosen).parent_path();
    return chosen;
}

std::string CImageObject::ChooseFile(const std::string& initialName) {
    return ChooseWith(kImageFilter, g_imageDir, initialName);
}

std::string CBackImageObject::ChooseFile(const std::string& initialName) {
    return ChooseWith(kImageFilter, g_backImageDir, initialName);
}

std::string CAnimObject::ChooseFile(const std::string& initialName) {
    return ChooseWith(kAnimFilter, g_animationDir, initialName);
}

// A file that exists but yields no pixels from the cache counts as unusable.
bool CImageObject::IsFileUsable(const std::string& path) {
    return !g_imageCache.Lookup(path)->IsEmpty();
}

// The first call sizes the frame to the picture at its present top-left and marks the object
// placed; a later call keeps the frame.
void CImageObject::SetFile(const std::string& path) {
    if (!m_file) {
        m_file = g_imageFileList.AddRef(path, OwnerKey());
        const auto picture = g_imageCache.Lookup(path);
        m_frame = CRect(m_frame.TopLeft(), CSize(picture->GetWidth(), picture->GetHeight()));
        m_bounds = m_frame;
        m_flags |= OBJ_PLACED;
    } else {
        g_imageFileList.SetPath(m_file, path);
    }
    Invalidate(m_frame);
}

bool CImageObject::FileExists() const {
    return platform::ResolveWindowsPath(GetFilePath()).has_value();
}

// Returns 0 when quiet, off the editor's thread or on no-to-all, and 1 otherwise.
int CImageObject::ResolveMissingFile(bool quiet) {
    // Only the editor's thread may ask the operator.
    if (quiet || !OnEditorThread()) {
        g_imageFileList.SetDeclined(m_file, 1);
        return 0;
    }
    // The declined mark is on the shared entry, so once one object's file is declined, its sharers
    // are not asked again.
    if (g_imageFileList.GetDeclined(m_file) || IsFileUsable(GetFilePath())) return 1;
    const std::string chosen = ChooseFile(GetFilePath());
    if (!chosen.empty()) {
        g_imageFileList.SetPath(m_file, chosen);
        Invalidate(m_bounds);
        return 1;
    }
    IUserPrompt* prompt = Prompt();
    // With no prompt the answer counts as no: the object stays and its file is marked declined.
    const PromptAnswer answer =
        prompt ? prompt->AskYesNoNoToAll(UiText(kDeleteQuestionEn, kDeleteQuestionKo))
               : PromptAnswer::no;
    // An object on no page is not deleted even on yes.
    if (answer == PromptAnswer::yes && m_page) {
        Delete();  // leaves the page, which records the change
        return 1;
    }
    g_imageFileList.SetDeclined(m_file, 1);
    // Repaints the object now that its file is settled as missing.
    Invalidate(m_bounds);
    return answer == PromptAnswer::noToAll ? 0 : 1;
}
