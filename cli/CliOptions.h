#pragma once

#include <QCommandLineParser>
#include <QString>
#include <cstdint>
#include <optional>

namespace ostrelay {

// The JPEG options every command that writes JPEG takes: --quality, --sampling, --grey and the
// raw --flags word.
void AddJpegOptions(QCommandLineParser& parser);
// The options word from the parsed arguments, starting from `defaults`; empty with the reason in
// `error` for a value out of range.
std::optional<int32_t> JpegFlagsFrom(const QCommandLineParser& parser, int32_t defaults,
                                     QString* error);

// Prints a line to stdout or stderr in UTF-8.
void PrintOut(const QString& line);
void PrintErr(const QString& line);

}  // namespace ostrelay
