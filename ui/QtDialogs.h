#pragma once

#include "platform/Dialogs.h"

class QWidget;

namespace ostrelay {

// The dialogs of the desktop, in Qt Widgets. Each dialog is modal to the active window.
class QtDialogs : public Dialogs {
 public:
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
};

// "JPEG文件|*.jpg|BMP|*.bmp" -> "JPEG文件 (*.jpg *.JPG);;BMP (*.bmp *.BMP)"
QString ToQtFilter(const QString& windowsFilter);

}  // namespace ostrelay
