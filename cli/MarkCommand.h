#pragma once

#include "cli/Command.h"

namespace ostrelay {

// ostrelay-cli mark FOLDER: the batch marking run without windows, with the marks of a settings
// file in the format the program writes. Its exit status: 0 when every picture was saved, 1 when
// a picture failed, 2 for bad arguments or settings.
CommandResult RunMark(const Invocation& call);

}  // namespace ostrelay
