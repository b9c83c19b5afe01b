#pragma once

#include "cli/Command.h"

class QIODevice;

namespace ostrelay {

// ostrelay-cli exif FILE...: prints the EXIF viewer's ten lines for each picture (see the
// command's --help). Returns the exit status: 0 when every file was read, 1 when a file could not
// be read, 2 for a usage error.
int RunExifCommand(const QStringList& args, QIODevice& out, QIODevice& err);

// The run on parsed arguments, for the table of subcommands.
CommandResult RunExif(const Invocation& call);

}  // namespace ostrelay
