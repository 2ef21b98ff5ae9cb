// The editor's command ids: menu items, accelerators and toolbar buttons share them.
#pragma once

namespace cmd {
// File
inline constexpr int kFileNew = 57600;
// Every value is a key in CMainFrame's action and command maps, so two names sharing a value would
// end up as one action with one handler.
inline constexpr int kFileOpen = 57601;
// Close, Save and Save As fall back to the frame's table, which enables them only while a document
// window is active.
inline constexpr int kFileClose = 57602;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFileSaveAsImage = 32844;
// The frame disables import and export while its packageRunning callback reports a running
// package.
inline constexpr int kImportQve = 32923;
inline constexpr int kExportQve = 32924;
// ApplyMenuSet places the actions for kFileMru1 + 1 to + 3 right after this id's item and
// OpenRecent takes the offset as the index into the recent list, so 57617 to 57619 belong to these
// items and no other command may use them.
inline constexpr int kFileMru1 = 57616;  // up to kFileMru1 + 3
// Exit closes the main frame, so it goes through the frame's close handling and its playout and
// save questions.
inline constexpr int kAppExit = 57665;
// Edit
inline constexpr int kEditUndo = 57643;
inline constexpr int kEditRedo = 57644;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditPaste = 57637;
inline constexpr int kEditDelete = 32781;
inline constexpr int kEditSelectAll = 57642;
inline constexpr int kEditDeselectAll = 32785;
inline constexpr int kEditGroup = 32833;
inline constexpr int kEditUngroup = 32834;
inline constexpr int kEditCutPage = 32801;
inline constexpr int kEditCopyPage = 32803;
inline constexpr int kEditPastePage = 32775;
inline constexpr int kEditFind = 57636;
inline constexpr int kEditFindAgain = 32789;
// View
inline constexpr int kViewPageList = 32840;
inline constexpr int kViewAttrTemplates = 32845;
inline constexpr int kViewAttrControl = 32799;
inline constexpr int kViewRunControlIdle = 32846;
// Without output hardware the frame disables this and has no on-air bar to toggle.
inline constexpr int kViewRunControl = 32909;
inline constexpr int kViewGuides = 32896;
inline constexpr int kViewGrid = 32809;
// Checked only while live output is on; switching it on takes the current page to output.
inline constexpr int kViewVideoPreview = 32815;
inline constexpr int kViewPreviewWindow = 32913;
// Insert
inline constexpr int kInsertDocument = 32791;
inline constexpr int kInsertDravon = 32871;
inline constexpr int kInsertTextFile = 32793;
inline constexpr int kConvertToKvd = 32929;
inline constexpr int kInsertImage = 32835;
inline constexpr int kInsertBackground = 32836;
inline constexpr int kInsertClock = 32886;
inline constexpr int kInsertResidentClock = 32892;
inline constexpr int kInsertNewPage = 32795;
// Tools
inline constexpr int kPlaybackSchedule = 32898;
inline constexpr int kApcClientMode = 32891;
inline constexpr int kMultiChannelMixer = 32895;
// Runs only with device kind 1 and is disabled while playback holds pages.
inline constexpr int kBoardControl = 32847;
inline constexpr int kToolsOptions = 32893;
// Window, Help
inline constexpr int kWindowCascade = 57650;
inline constexpr int kWindowTile = 57651;
inline constexpr int kAppAbout = 57664;
// Accelerators and toolbar buttons without a menu item
inline constexpr int kCharHeightUp = 32817;
inline constexpr int kCharHeightDown = 32818;
inline constexpr int kCharWidthDown = 32819;
inline constexpr int kCharWidthUp = 32820;
inline constexpr int kSpacingDown = 32821;
inline constexpr int kSpacingUp = 32822;
inline constexpr int kSelectAllKey = 32872;
inline constexpr int kNextPage = 32777;
inline constexpr int kPrevPage = 32779;
inline constexpr int kFirstPage = 32783;
inline constexpr int kLastPage = 32787;
inline constexpr int kNextPane = 57680;
inline constexpr int kPrevPane = 57681;
// Enabled only when the churchDbEnabled callback is set and reports true.
inline constexpr int kScriptureSearch = 32920;
// Effect toolbar
inline constexpr int kPageTypeSlot = 32797;
inline constexpr int kModeSelect = 32853;
inline constexpr int kModeText = 32771;
inline constexpr int kModeShape = 32773;
inline constexpr int kAlignLeft = 32828;
inline constexpr int kAlignCenter = 32827;
inline constexpr int kAlignRight = 32838;
// The three placement ids whose buttons carry a drop-down arrow; ICommandTarget::OnToolbarDropDown
// receives them.
inline constexpr int kPlaceSafeArea = 32772;
inline constexpr int kPlaceRulerRange = 32774;
inline constexpr int kPlaceObject = 32776;
inline constexpr int kSameWidth = 32829;
inline constexpr int kSameHeight = 32830;
inline constexpr int kSameSize = 32831;
inline constexpr int kBringToFront = 32848;
inline constexpr int kSendToBack = 32849;
inline constexpr int kBringForward = 32850;
inline constexpr int kSendBackward = 32854;
}  // namespace cmd
