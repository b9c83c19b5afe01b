/*
 * Stands in for the program's dialogs: each message box is recorded, shown to `whileShown`, then
 * answered from its queue, or with Yes for YesNo and YesNoCancel buttons and Ok for the rest.
 * Every other dialog raises the shown count and takes its next queued answer, or nullopt
 * (cancelled) when its queue is empty.
 */
#include "support/ScriptedDialogs.h"

namespace ostrelay::test {

MessageAnswer ScriptedDialogs::ShowMessage(const QString& text, const QString& title,
                                           MessageIcon icon, MessageButtons buttons) {
  messages_.push_back({text, title, icon, buttons});
  // The callback runs before the answer is taken, as a user would act while the box is up.
  if (whileShown) whileShown(messages_.back());
  if (!messageAnswers_.empty()) {
    const MessageAnswer a = messageAnswers_.front();
    messageAnswers_.pop_front();
    return a;
  }
  return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel
             ? MessageAnswer::Yes
             : MessageAnswer::Ok;
}

std::optional<QString> ScriptedDialogs::OpenFile(const QString&, const QString&, const QString&) {
  ++dialogsShown_;
  return Next(files_);
}

std::optional<QString> ScriptedDialogs::SaveFile(const QString&, const QString&, const QString&) {
  ++dialogsShown_;
  return Next(saveFiles_);
}

std::optional<WinColor> ScriptedDialogs::ChooseColour(WinColor) {
  ++dialogsShown_;
  return Next(colours_);
}

std::optional<FontSpec> ScriptedDialogs::ChooseFont(const FontSpec&) {
  ++dialogsShown_;
  return Next(fonts_);
}

std::optional<QString> ScriptedDialogs::ChooseFolder(const QString&, const QString&) {
  ++dialogsShown_;
  return Next(folders_);
}

}  // namespace ostrelay::test
