// Command identifiers of the editing view, as the menus, toolbars and accelerators know them.
#pragma once

namespace viewcmd {
// Being inline constexpr, each identifier has one definition across every file that includes this
// header and can serve as a case label. The values are not in command order (kPreviousPage is
// below kFirstPage), so code must not treat them as a numeric range.
inline constexpr int kFirstPage = 32783, kPreviousPage = 32779, kNextPage = 32777,
                     kLastPage = 32787, kNewPage = 32795, kCutPage = 32801, kCopyPage = 32803,
                     kPastePage = 32775, kInsertImage = 32835, kInsertBackImage = 32836,
                     kInsertClock = 32886, kGroup = 32833, kUngroup = 32834, kAlignLeft = 32828,
                     kAlignCenter = 32827, kAlignRight = 32838, kSameWidth = 32829,
                     kSameHeight = 32830, kSameSize = 32831, kPlaceSafeArea = 32772,
                     kPlaceRulerMarks = 32774, kPlaceRelative = 32776, kBringToFront = 32848,
                     kSendToBack = 32849, kBringForward = 32850, kSendBackward = 32854,
                     kSelectMode = 32853, kTextMode = 32771, kShapeMode = 32773,
                     kHeightUp = 32817, kHeightDown = 32818, kWidthUp = 32820, kWidthDown = 32819,
                     kSpacingUp = 32822, kSpacingDown = 32821, kCopy = 57634, kCut = 57635,
                     kPaste = 57637, kDelete = 32781, kUndo = 57643, kRedo = 57644,
                     kGuides = 32896, kGrid = 32809, kPreviewWindow = 32913;
}  // namespace viewcmd

// Edit modes.
enum EditMode : int { EDIT_SELECT = 0, EDIT_TEXT = 1, EDIT_SHAPE = 2 };
