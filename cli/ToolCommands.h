#pragma once

#include <QStringList>

namespace ostrelay {

// The picture tools of the command line. Each runs the same logic as its window and returns the
// exit status: 0 when everything went well, 1 when a file could not be done (the others still
// are), 2 for a usage error.

// ostrelay-cli resize (--size KB | --width X --height Y) PATH...
int RunResizeCommand(const QStringList& args);
// ostrelay-cli rename [--type T] [--prefix P | --type-prefix] [--random] [--keep-name] FOLDER
int RunRenameCommand(const QStringList& args);
// ostrelay-cli t2p [--lines N] [--name NAME] [--background FILE] FILE
int RunT2pCommand(const QStringList& args);

}  // namespace ostrelay
