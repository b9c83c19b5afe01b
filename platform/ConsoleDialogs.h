#pragma once

#include <cstdio>

#include "platform/Dialogs.h"

namespace ostrelay {

// Dialogs of the command line: a message box is printed as one line ("title: text"), errors and
// warnings on `err` and the rest on `out`, and answered with its first button; open, colour, font
// and folder dialogs are cancelled, since the command line takes those answers as arguments.
class ConsoleDialogs : public Dialogs {
 public:
  explicit ConsoleDialogs(FILE* out = stdout, FILE* err = stderr) : out_(out), err_(err) {}

  std::optional<QString> OpenFile(const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
  std::optional<QString> SaveFile(const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
  std::optional<WinColor> ChooseColour(WinColor) override { return std::nullopt; }
  std::optional<FontSpec> ChooseFont(const FontSpec&) override { return std::nullopt; }
  std::optional<QString> ChooseFolder(const QString&, const QString&) override {
    return std::nullopt;
  }

 protected:
  MessageAnswer ShowMessage(const QString& text, const QString& title, MessageIcon icon,
                            MessageButtons buttons) override;

 private:
  FILE* out_;
  FILE* err_;
};

}  // namespace ostrelay
