#pragma once

#include <QString>

namespace ostrelay {

// The program folder holds "Ostrel.ini", the work folder, the label folder, the text pages and
// the dated run logs: $OSTRELAY_HOME when it is set, else $XDG_DATA_HOME/ostrelay, else
// ~/.local/share/ostrelay.
QString ProgramFolder();

// Creates the program folder when it is missing; true when it exists afterwards.
bool EnsureProgramFolder();

// Where the marking run keeps the working copy of the picture it is marking.
QString WorkFolder();
// Where each custom label is kept in a file of its own.
QString LabelFolder();

}  // namespace ostrelay
