#pragma once

#include <QString>
#include <optional>

#include "platform/FontSpec.h"
#include "platform/WinColor.h"

namespace ostrelay {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Every message box and every open, colour, font and folder dialog of the program goes through
// this interface. The windows get the Qt implementation, the command line one that prints, and
// the tests one that answers from a script and records what was shown. Logic never opens a
// dialog any other way.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  MessageAnswer Message(const QString& text, const QString& title,
                        MessageIcon icon = MessageIcon::None,
                        MessageButtons buttons = MessageButtons::Ok) {
    return ShowMessage(text, title, icon, buttons);
  }

  // `filter` in the Windows form "描述|*.jpg;*.jpeg|描述|*.bmp". Empty when cancelled.
  virtual std::optional<QString> OpenFile(const QString& title, const QString& filter,
                                          const QString& startFolder) = 0;
  // The file to save as, with the filter's first extension added when none was typed. Empty when
  // cancelled.
  virtual std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                          const QString& startFolder) = 0;
  virtual std::optional<WinColor> ChooseColour(WinColor initial) = 0;
  virtual std::optional<FontSpec> ChooseFont(const FontSpec& initial) = 0;
  virtual std::optional<QString> ChooseFolder(const QString& title, const QString& startFolder) = 0;

 protected:
  // Shows a message box; Message gives the usual icon and buttons to every implementation.
  virtual MessageAnswer ShowMessage(const QString& text, const QString& title, MessageIcon icon,
                                    MessageButtons buttons) = 0;
};

// The title of message boxes that have none of their own.
inline QString ApplicationTitle() {
  return QStringLiteral("Ostrelay");
}

}  // namespace ostrelay
