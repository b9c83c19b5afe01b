#pragma once

class QWidget;

namespace ostrelay {

// Gives a window the program's look. Every window calls it once when it loads; it changes the
// look only.
void ApplySkin(QWidget* window);

}  // namespace ostrelay
