#pragma once

#include "cli/Command.h"

class QIODevice;

namespace ostrelay {

class Dialogs;

// ostrelay-cli convert [OPTIONS] FILE...: converts pictures to JPEG into the "jpeg" sub-folder
// of their folder (see the command's --help). The run log's lines go to `out`, usage errors and
// unreadable files to `err`, failed saves to `dialogs`. Returns the exit status: 0 when every
// file was converted, 1 when one was not, 2 for a usage error.
int RunConvertCommand(const QStringList& args, QIODevice& out, QIODevice& err, Dialogs& dialogs);

// The run on parsed arguments, for the table of subcommands.
CommandResult RunConvert(const Invocation& call);

}  // namespace ostrelay
