#pragma once
// The texts, shortcuts and start states of the main window's menus, in both
// languages, in menu order. The main window builds its menus from this table.

namespace menustate {
inline constexpr unsigned Shown = 0;
inline constexpr unsigned Hidden = 1;
inline constexpr unsigned HiddenInEnglish = 2;
inline constexpr unsigned Disabled = 4;
inline constexpr unsigned Ticked = 8;
inline constexpr unsigned Radio = 16;
} // namespace menustate

struct MenuEntry {
    const char* Name;   // the component name, the action's objectName
    const char* Parent; // "" for a menu of the bar or the pop-up menu itself
    const char* EnglishCaption;
    const char* SwedishCaption;
    const char* EnglishHint;
    const char* SwedishHint;
    const char* Keys; // a QKeySequence text
    unsigned State;
};

// Menus ("Arkiv1" … "Hjlp1", "PopupMenu1") and their items, each item after its
// parent, in the order they are shown. A caption "-" is a separator.
const MenuEntry* MainMenuTable(int& count);
