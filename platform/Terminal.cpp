/*
 * Escapes control characters in text bound for a terminal, and prints such text one line at a
 * time, flushing after each line.
 */
#include "platform/Terminal.h"

namespace ostrelay {

QString TerminalSafe(const QString& text) {
  QString safe;
  safe.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // This covers C0 controls, DEL and C1 controls, so ESC (0x1B) becomes \x1b.
    const bool control = (u < 0x20 && u != u'\n' && u != u'\t') || (u >= 0x7F && u <= 0x9F);
    if (control)
      safe += QStringLiteral("\\x%1").arg(static_cast<int>(u), 2, 16, QLatin1Char('0'));
    else
      safe += c;
  }
  return safe;
}

void PrintLine(FILE* to, const QString& text) {
  std::fprintf(to, "%s\n", TerminalSafe(text).toUtf8().constData());
  std::fflush(to);
}

}  // namespace ostrelay
