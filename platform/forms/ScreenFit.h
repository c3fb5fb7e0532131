#pragma once
// Every window opens inside the free area of its screen (without the panels
// of the desktop). forms::Application fits each top-level window as it is
// shown, and again when its layout makes it grow; a window that fits where
// it stands is left exactly as it is.
//
// A window larger than the area is made as large as the area and moved into
// it. When its controls need more than the area (their smallest size), the
// scroll areas of ScrollWhenShort in it give up their minimum first; should
// that not do, a form's layout, or a main window's central widget, moves into
// a scroll area of its own, named "ScreenScroll".
class QRect;
class QWidget;

namespace forms {

// The free area of the screen `window` stands on (the screen under its
// centre, else its own screen); an empty rectangle without a screen.
QRect AvailableArea(const QWidget& window);

// Whether the smallest size of `window` fits inside AvailableArea.
bool SmallestFitsScreen(const QWidget& window);

// Fits `window` (a top-level window that is being shown) into AvailableArea.
// Menus, tool tips and full-screen windows are left alone; a maximised one
// is fitted too, since no window manager makes it smaller than its smallest size.
void FitToScreen(QWidget& window);

// Moves the layout of `holder` (a page of a window, say) into a frameless
// scroll area inside it. The scroll area asks for all the room its controls
// need, so the window looks and sizes as before, until FitToScreen finds the
// window taller than its screen: then it scrolls.
void ScrollWhenShort(QWidget& holder);

} // namespace forms
