#pragma once

#include <span>

#include "cli/Command.h"

namespace ostrelay {

// The subcommands of ostrelay-cli, in the order its --help lists them.
std::span<const Command> Commands();

// The subcommand called `name`, which must be one of them.
const Command& CommandNamed(const char* name);

}  // namespace ostrelay
