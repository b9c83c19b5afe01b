#include "platform/ConsoleDialogs.h"

namespace ostrelay {

MessageAnswer ConsoleDialogs::Message(const QString& text, const QString& title, MessageIcon,
                                      MessageButtons buttons) {
  QString line = text;
  line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
  if (!title.trimmed().isEmpty()) line = title.trimmed() + QStringLiteral(": ") + line;
  std::fprintf(out_, "%s\n", line.toUtf8().constData());
  std::fflush(out_);
  return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel
             ? MessageAnswer::Yes
             : MessageAnswer::Ok;
}

}  // namespace ostrelay
