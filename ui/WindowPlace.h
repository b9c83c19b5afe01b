#pragma once

class QScreen;
class QWidget;

namespace ostrelay {

// Where the program's windows open.

// Places a window that `owner` opens centred over `owner`, kept on `owner`'s screen
// (KeepOnScreen). Sizes a window never shown first, as showing it would.
void PlaceOver(QWidget& window, const QWidget& owner);

// Moves a window, and shrinks it when it is larger, so that all of it (its frame too) lies in the
// available area of `screen` (the screen less its panels). Without a screen the window is left
// where it is.
void KeepOnScreen(QWidget& window, const QScreen* screen);

}  // namespace ostrelay
