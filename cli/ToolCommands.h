#pragma once

#include "cli/Command.h"

namespace ostrelay {

// The picture tools of the command line. Each runs the same logic as its window; its exit status
// is 0 when everything went well, 1 when a file could not be done (the others still are), 2 for a
// usage error.

// ostrelay-cli resize (--size KB | --width X --height Y) PATH...
CommandResult RunResize(const Invocation& call);
// ostrelay-cli rename [--type T] [--prefix P | --type-prefix] [--random] [--keep-name] FOLDER
CommandResult RunRename(const Invocation& call);
// ostrelay-cli t2p [--lines N] [--name NAME] [--background FILE] FILE
CommandResult RunT2p(const Invocation& call);

}  // namespace ostrelay
