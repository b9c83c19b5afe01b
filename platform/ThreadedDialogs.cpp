/*
 * Forwards each dialog request to the wrapped dialogs through AtHome, so that the dialog always
 * runs on the home object's thread. A caller already on that thread runs it directly. A caller on
 * any other thread blocks until the home thread's event loop has run it, and then gets the answer
 * copied back.
 */
#include "platform/ThreadedDialogs.h"

#include <QMetaObject>
#include <QThread>

namespace ostrelay {

template <typename F>
auto ThreadedDialogs::AtHome(F&& ask) -> decltype(ask()) {
  // The call runs directly here because a blocking queued call into one's own thread would
  // deadlock.
  if (QThread::currentThread() == home_.thread()) return ask();
  decltype(ask()) answer{};
  // Capturing by reference holds only because the blocking connection keeps this frame alive until
  // `answer` is written.
  QMetaObject::invokeMethod(
      &home_, [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
  return answer;
}

std::optional<QString> ThreadedDialogs::OpenFile(const QString& title, const QString& filter,
                                                 const QString& startFolder) {
  return AtHome([&] { return inner_.OpenFile(title, filter, startFolder); });
}

std::optional<QString> ThreadedDialogs::SaveFile(const QString& title, const QString& filter,
                                                 const QString& startFolder) {
  return AtHome([&] { return inner_.SaveFile(title, filter, startFolder); });
}

std::optional<WinColor> ThreadedDialogs::ChooseColour(WinColor initial) {
  return AtHome([&] { return inner_.ChooseColour(initial); });
}

std::optional<FontSpec> ThreadedDialogs::ChooseFont(const FontSpec& initial) {
  return AtHome([&] { return inner_.ChooseFont(initial); });
}

std::optional<QString> ThreadedDialogs::ChooseFolder(const QString& title,
                                                     const QString& startFolder) {
  return AtHome([&] { return inner_.ChooseFolder(title, startFolder); });
}

MessageAnswer ThreadedDialogs::ShowMessage(const QString& text, const QString& title,
                                           MessageIcon icon, MessageButtons buttons) {
  return AtHome([&] { return inner_.Message(text, title, icon, buttons); });
}

}  // namespace ostrelay
