#pragma once

#include <QString>
#include <cstdio>

namespace ostrelay {

// `text` as it may go to a terminal: control characters other than line feed and tab, which
// could move the cursor or change colours (a crafted EXIF text, a label file), are written as
// \xNN, the rest as it is.
QString TerminalSafe(const QString& text);

// Writes `text`, made terminal-safe, and a line feed, and flushes.
void PrintLine(FILE* to, const QString& text);

}  // namespace ostrelay
