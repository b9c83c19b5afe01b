#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Dialogs.h"

namespace ostrelay::test {

// Answers dialogs from a script and records every one that was shown. A message box without a
// scripted answer gets OK (or the first button); a file, colour, font or folder dialog without
// one is cancelled.
class ScriptedDialogs : public Dialogs {
 public:
  struct Shown {
    QString text;
    QString title;
    MessageIcon icon;
    MessageButtons buttons;
  };

  void AnswerNextMessage(MessageAnswer answer) { messageAnswers_.push_back(answer); }
  void AnswerNextOpenFile(std::optional<QString> path) { files_.push_back(std::move(path)); }
  void AnswerNextSaveFile(std::optional<QString> path) { saveFiles_.push_back(std::move(path)); }
  void AnswerNextColour(std::optional<WinColor> colour) { colours_.push_back(colour); }
  void AnswerNextFont(std::optional<FontSpec> font) { fonts_.push_back(std::move(font)); }
  void AnswerNextFolder(std::optional<QString> folder) { folders_.push_back(std::move(folder)); }

  // Called with every message box as it is shown, while it is up: what a user does meanwhile.
  std::function<void(const Shown&)> whileShown;

  const std::vector<Shown>& Messages() const { return messages_; }
  void ClearMessages() { messages_.clear(); }
  int DialogsShown() const { return dialogsShown_; }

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
  template <typename T>
  static std::optional<T> Next(std::deque<std::optional<T>>& queue) {
    std::optional<T> v;
    if (!queue.empty()) {
      v.swap(queue.front());
      queue.pop_front();
    }
    return v;
  }

  std::deque<MessageAnswer> messageAnswers_;
  std::deque<std::optional<QString>> files_;
  std::deque<std::optional<QString>> saveFiles_;
  std::deque<std::optional<WinColor>> colours_;
  std::deque<std::optional<FontSpec>> fonts_;
  std::deque<std::optional<QString>> folders_;
  std::vector<Shown> messages_;
  int dialogsShown_ = 0;
};

}  // namespace ostrelay::test
