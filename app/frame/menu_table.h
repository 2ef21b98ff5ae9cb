// The two menus of the main frame in both languages: menu 128 while no document window is
// active, menu 129 while one is, and the accelerator table.
#pragma once

#include <vector>

enum MenuSet : int { kMenuIdle = 128, kMenuDocument = 129 };

// One entry of a popup: a command item, or a separator when id is 0.
struct MenuItemDef {
    int popup;            // index into the popup titles
    int id;               // 0: separator
    const char* korean;   // null: not in the Korean menu
    const char* english;  // null: not in the English menu
    const char* keysKorean = nullptr;  // the key named after the text
    const char* keysEnglish = nullptr;
    int menus = kMenuIdle | kMenuDocument;  // bit mask of the menu sets, see InMenu
    const char* korean128 = nullptr;        // a different text in menu 128
    const char* english128 = nullptr;
};

inline constexpr int kMenuIdleBit = 1;
inline constexpr int kMenuDocumentBit = 2;

struct PopupDef {
    const char* korean;
    const char* english;
    int menus;  // kMenuIdleBit | kMenuDocumentBit
};

const std::vector<PopupDef>& MenuPopups();
const std::vector<MenuItemDef>& MenuItems();

// Whether the item is in the menu set in the language.
bool ItemInMenu(const MenuItemDef& item, MenuSet set, bool korean);
// The item's text in the menu set and language, with its key after a tab when it names one.
const char* ItemText(const MenuItemDef& item, MenuSet set, bool korean);
const char* ItemKeys(const MenuItemDef& item, bool korean);

// One accelerator: a key sequence in QKeySequence's portable form and its command.
struct AcceleratorDef {
    const char* keys;
    int id;
};
const std::vector<AcceleratorDef>& Accelerators();
