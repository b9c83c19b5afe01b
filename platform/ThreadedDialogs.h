#pragma once

#include <QObject>

#include "platform/Dialogs.h"

namespace ostrelay {

// Dialogs that may be asked for from any thread: each dialog opens on the thread of `home`
// (the window's), and a caller on another thread waits for the answer there. Work on a worker
// thread thus talks to the user as work on the window's thread does.
class ThreadedDialogs : public Dialogs {
 public:
  ThreadedDialogs(Dialogs& inner, QObject& home) : inner_(inner), home_(home) {}

  std::optional<QString> OpenFile(const QString& title, const QString& filter,
                                  const QString& startFolder) override;
  std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                  const QString& startFolder) override;
  std::optional<WinColor> ChooseColour(WinColor initial) override;
  std::optional<FontSpec> ChooseFont(const FontSpec& initial) override;
  std::optional<QString> ChooseFolder(const QString& title, const QString& startFolder) override;

 protected:
  MessageAnswer ShowMessage(const QString& text, const QString& title, MessageIcon icon,
                            MessageButtons buttons) override;

 private:
  // Runs `ask` on the home thread and hands back its answer.
  template <typename F>
  auto AtHome(F&& ask) -> decltype(ask());

  Dialogs& inner_;
  QObject& home_;
};

}  // namespace ostrelay
