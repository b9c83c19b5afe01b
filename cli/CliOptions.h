#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "cli/Command.h"

namespace ostrelay {

// The JPEG options of the commands that write JPEG with Qt's help layout: --quality, --sampling,
// --grey and the raw --flags word.
std::vector<CommandOption> JpegOptions();
// The options word from the parsed arguments, starting from `defaults`; empty with the reason in
// `error` for a value out of range.
std::optional<int32_t> JpegFlagsFrom(const ParsedArgs& args, int32_t defaults, QString* error);

// Prints a line to stdout or stderr in UTF-8.
void PrintOut(const QString& line);
void PrintErr(const QString& line);

}  // namespace ostrelay
