/*
 * Prints the command line's message boxes as single lines.
 */
#include "platform/ConsoleDialogs.h"

#include "platform/Terminal.h"

namespace ostrelay {

MessageAnswer ConsoleDialogs::ShowMessage(const QString& text, const QString& title,
                                          MessageIcon icon, MessageButtons buttons) {
  FILE* to = icon == MessageIcon::Error || icon == MessageIcon::Warning ? err_ : out_;
  QString line = text;
  // CR LF is replaced before a lone LF, so a Windows line break gives one blank instead of two.
  line.replace(QLatin1String("\r\n"), QLatin1String(" "))
      .replace(QLatin1Char('\n'), QLatin1Char(' '));
  if (!title.trimmed().isEmpty()) line = title.trimmed() + QStringLiteral(": ") + line;
  PrintLine(to, line);
  // Yes/No boxes are answered Yes and all others Ok, so the command line goes on without input.
  return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel
             ? MessageAnswer::Yes
             : MessageAnswer::Ok;
}

}  // namespace ostrelay
