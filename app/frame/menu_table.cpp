/*
 * Static tables behind the main frame's two menus and its accelerators, built on first call as
 * function-local statics and returned by reference. Each item names its popup by index, its menu
 * sets by bit mask and its text per language, where a null text leaves it out of that language.
 * ItemInMenu requires both the item's and its popup's bit for the set, ItemText lets menu 128
 * replace an item's text, and ItemKeys gives the key text shown beside it.
 */
#include "app/frame/menu_table.h"

#include "app/frame/command_ids.h"

namespace {

// An item or popup marked kBoth appears in both menu sets, kIdle in menu 128 only, kDoc in menu
// 129 only.
constexpr int kIdle = kMenuIdleBit;
constexpr int kDoc = kMenuDocumentBit;
constexpr int kBoth = kIdle | kDoc;

// The enumerators must stay in the order of MenuPopups, because an item's popup value indexes that
// vector directly.
enum Popup { kFile, kEdit, kView, kInsert, kTools, kWindow, kHelp };

}  // namespace

const std::vector<PopupDef>& MenuPopups() {
    // Same order as the Popup enum. Edit, Insert and Window carry only the document bit, so none
    // of their items show in menu 128 whatever their own bits.
    static const std::vector<PopupDef> popups = {
        {"파일", "File", kBoth},     {"편집", "Edit", kDoc},    {"보기", "View", kBoth},
        {"삽입", "Insert", kDoc},    {"도구", "Tools", kBoth},  {"창", "Window", kDoc},
        {"도움말", "Help", kBoth},
    };
    return popups;
}

const std::vector<MenuItemDef>& MenuItems() {
    using namespace cmd;
    // A separator has id 0; its empty text counts as present, while a null text removes it from
    // that language, as with the Edit separator before the Find items, which exist only in the
    // English menu. The two run-control items share a text but one is idle-only and one
    // document-only, so each set gets its own command id. The About item carries extra texts that
    // replace the usual ones in menu 128.
    static const std::vector<MenuItemDef> items = {
        {kFile, kFileNew, "새로 만들기", "New", "Ctrl+N", "Ctrl+N", kBoth},
        {kFile, kFileOpen, "열기...", "Open...", "Ctrl+O", "Ctrl+O", kBoth},
        {kFile, kFileClose, "닫기", "Close", nullptr, nullptr, kDoc},
        {kFile, kFileSave, "저장", "Save", "Ctrl+S", "Ctrl+S", kDoc},
        {kFile, kFileSaveAs, "다른 이름으로 저장...", "Save As...", nullptr, nullptr, kDoc},
        {kFile, kFileSaveAsImage, "그림으로 저장...", "Save as Image...", nullptr, nullptr, kDoc},
        {kFile, 0, "", "", nullptr, nullptr, kBoth},
        {kFile, kImportQve, "Import QVE", nullptr, "Ctrl+E", nullptr, kBoth},
        {kFile, kExportQve, "Export QVE", nullptr, "Ctrl+Alt+E", nullptr, kBoth},
        {kFile, 0, "", nullptr, nullptr, nullptr, kBoth},
        {kFile, kFileMru1, "최근 작업 파일", "Recent File", nullptr, nullptr, kBoth},
        {kFile, 0, "", "", nullptr, nullptr, kBoth},
        {kFile, kAppExit, "끝내기", "Exit", nullptr, nullptr, kBoth},

        {kEdit, kEditUndo, "작업 취소", "Undo", "Ctrl+Z", "Ctrl+Z", kDoc},
        {kEdit, kEditRedo, "다시 실행", "Redo", "Ctrl+Y", "Ctrl+Y", kDoc},
        {kEdit, 0, "", "", nullptr, nullptr, kDoc},
        {kEdit, kEditCut, "잘라내기", "Cut", nullptr, nullptr, kDoc},
        {kEdit, kEditCopy, "복사", "Copy", nullptr, nullptr, kDoc},
        {kEdit, kEditPaste, "붙여넣기", "Paste", nullptr, nullptr, kDoc},
        {kEdit, kEditDelete, "지우기", "Delete", "Shift+Del", "Shift+Del", kDoc},
        {kEdit, 0, "", "", nullptr, nullptr, kDoc},
        {kEdit, kEditSelectAll, "모두 선택", "Selete All", "Ctrl-A", "Ctrl-A", kDoc},
        {kEdit, kEditDeselectAll, "모든 선택 취소", "Delesect All", "Ctrl-Shift-A",
         "Ctrl-Shift-A", kDoc},
        {kEdit, 0, "", "", nullptr, nullptr, kDoc},
        {kEdit, kEditGroup, "그룹 지정", "Group", "Ctrl-G", nullptr, kDoc},
        {kEdit, kEditUngroup, "그룹 해제", "Ungroup", "Ctrl-U", nullptr, kDoc},
        {kEdit, 0, "", "", nullptr, nullptr, kDoc},
        {kEdit, kEditCutPage, "페이지 잘라내기", "Cut Page", nullptr, nullptr, kDoc},
        {kEdit, kEditCopyPage, "페이지 복사", "Copy Page", nullptr, nullptr, kDoc},
        {kEdit, kEditPastePage, "페이지 붙여넣기", "Paste Page", nullptr, nullptr, kDoc},
        {kEdit, 0, nullptr, "", nullptr, nullptr, kDoc},
        {kEdit, kEditFind, nullptr, "Find...", nullptr, "Ctrl-F", kDoc},
        {kEdit, kEditFindAgain, nullptr, "Find Again", nullptr, "Ctrl-G", kDoc},

        {kView, kViewPageList, "페이지 목록", "Page List", nullptr, nullptr, kBoth},
        {kView, kViewAttrTemplates, "속성 모음판", "Attribute Templates", nullptr, nullptr, kBoth,
         "속성 모음"},
        {kView, kViewAttrControl, "속성 제어판", "Attributes Control", nullptr, nullptr, kBoth},
        {kView, kViewRunControlIdle, "방영 제어판", "Run Control", nullptr, nullptr, kIdle},
        {kView, kViewRunControl, "방영 제어판", "Run Control", nullptr, nullptr, kDoc},
        {kView, 0, "", "", nullptr, nullptr, kDoc},
        {kView, kViewGuides, "안내선", "Guides", nullptr, nullptr, kDoc},
        {kView, kViewGrid, "격자점", "Grid", nullptr, nullptr, kDoc},
        {kView, 0, "", "", nullptr, nullptr, kDoc},
        {kView, kViewVideoPreview, "미리 보기", "Video Preview", nullptr, nullptr, kDoc},
        {kView, kViewPreviewWindow, "프리뷰창", nullptr, "F12", nullptr, kDoc},

        {kInsert, kInsertDocument, "KVD 문서...", "Vexal Document...", nullptr, nullptr, kDoc},
        {kInsert, kInsertDravon, "Dravon 문서...", nullptr, nullptr, nullptr, kDoc},
        {kInsert, kInsertTextFile, "텍스트 파일...", "File As Text...", nullptr, nullptr, kDoc},
        {kInsert, kConvertToKvd, "KVD 파일로 변환...", nullptr, nullptr, nullptr, kDoc},
        {kInsert, 0, "", "", nullptr, nullptr, kDoc},
        {kInsert, kInsertImage, "그림...", "Image...", "Ctrl-P", "Ctrl-P", kDoc},
        {kInsert, kInsertBackground, "배경그림...", "Background Image...", "Ctrl-Shift-P",
         "Ctrl-Shift-P", kDoc},
        {kInsert, kInsertClock, "시계/계수기...", "Clock/Timer...", "Ctrl+T", "Ctrl+T", kDoc},
        {kInsert, kInsertResidentClock, nullptr, "Resident Clock...", nullptr, nullptr, kDoc},
        {kInsert, 0, "", "", nullptr, nullptr, kDoc},
        {kInsert, kInsertNewPage, "새로운 페이지", "New Page", nullptr, nullptr, kDoc},

        {kTools, kPlaybackSchedule, nullptr, "Playback Schedule", nullptr, nullptr, kDoc},
        {kTools, kApcClientMode, nullptr, "APC Client Mode", nullptr, nullptr, kDoc},
        {kTools, kMultiChannelMixer, nullptr, "Multi Channel Mixer", nullptr, nullptr, kDoc},
        {kTools, 0, nullptr, "", nullptr, nullptr, kDoc},
        {kTools, kBoardControl, "Trimova 조정판...", "Trimova Control...", nullptr, nullptr, kBoth},
        {kTools, kToolsOptions, "옵션...", "Options...", nullptr, nullptr, kBoth},

        {kWindow, kWindowCascade, "계단식 배열", "Cascade", nullptr, nullptr, kDoc},
        {kWindow, kWindowTile, "바둑판식 배열", "Tile", nullptr, nullptr, kDoc},

        {kHelp, kAppAbout, "Miravelltone Tovik 정보...", "About Vexal Tovik...", nullptr, nullptr,
         kBoth, "Vexal 정보...", "About Vexal..."},
    };
    return items;
}

bool ItemInMenu(const MenuItemDef& item, MenuSet set, bool korean) {
    // Any set other than kMenuIdle is treated as the document menu.
    const int bit = set == kMenuIdle ? kMenuIdleBit : kMenuDocumentBit;
    // kFileClose is document-only: in menu 128 the bit is 1, its mask is 2, 1 & 2 is 0, so it is
    // left out.
    if (!(item.menus & bit) || !(MenuPopups()[item.popup].menus & bit)) return false;
    // Presence in a language depends only on whether that language's text pointer is null.
    return (korean ? item.korean : item.english) != nullptr;
}

const char* ItemText(const MenuItemDef& item, MenuSet set, bool korean) {
    if (set == kMenuIdle) {
        // The replacement texts apply only in menu 128 and only when set; otherwise the usual text
        // is used.
        if (korean && item.korean128) return item.korean128;
        if (!korean && item.english128) return item.english128;
    }
    // Null for an item not in that language, so callers check ItemInMenu first.
    return korean ? item.korean : item.english;
}

const char* ItemKeys(const MenuItemDef& item, bool korean) {
    // Either key text may be null, meaning no key is shown.
    return korean ? item.keysKorean : item.keysEnglish;
}

const std::vector<AcceleratorDef>& Accelerators() {
    using namespace cmd;
    // Separate from the menus' key texts; several keys can lead to one command, such as Ctrl+C and
    // Ctrl+Ins both copying, and Ctrl+Z and Alt+Backspace both undoing.
    static const std::vector<AcceleratorDef> table = {
        {"Ctrl+N", kFileNew},          {"Ctrl+O", kFileOpen},         {"Ctrl+S", kFileSave},
        {"Ctrl+X", kEditCut},          {"Ctrl+C", kEditCopy},         {"Ctrl+V", kEditPaste},
        {"Ctrl+Ins", kEditCopy},       {"Shift+Ins", kEditPaste},     {"Shift+Del", kEditDelete},
        {"Ctrl+Z", kEditUndo},         {"Alt+Backspace", kEditUndo},  {"Ctrl+Y", kEditRedo},
        {"Ctrl+Shift+X", kEditCutPage}, {"Ctrl+Shift+C", kEditCopyPage},
        {"Ctrl+Shift+V", kEditPastePage}, {"Ctrl+G", kEditGroup},    {"Ctrl+U", kEditUngroup},
        {"Ctrl+P", kInsertImage},      {"Ctrl+Shift+P", kInsertBackground},
        {"Ctrl+T", kInsertClock},      {"Ctrl+I", kCharHeightUp},     {"Ctrl+M", kCharHeightDown},
        {"Ctrl+K", kCharWidthUp},      {"Ctrl+J", kCharWidthDown},    {"Ctrl+L", kSpacingUp},
        {"Ctrl+H", kSpacingDown},      {"Ctrl+A", kSelectAllKey},     {"PgDown", kNextPage},
        {"PgUp", kPrevPage},           {"F6", kNextPane},             {"Shift+F6", kPrevPane},
        {"F7", kScriptureSearch},      {"F12", kViewPreviewWindow},
    };
    return table;
}
