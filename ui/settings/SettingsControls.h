#pragma once

#include <QFrame>
#include <QString>
#include <QWidget>
#include <functional>

#include "marking/MarkSettings.h"
#include "platform/Dialogs.h"
#include "platform/FontSpec.h"
#include "platform/WinColor.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ostrelay {

// What a mark settings window works with: the program's one mark settings record, the dialogs,
// and the main window's check box of its mark, which "确定" ticks.
struct SettingsWindowServices {
  MarkSettings& settings;
  Dialogs& dialogs;
  std::function<void()> tickMark;
};

// The frame of every mark settings window: a top-level window that edits one mark.
class SettingsWindow : public QWidget {
  Q_OBJECT

 public:
  SettingsWindow(SettingsWindowServices services, const char* name, const QString& caption,
                 QWidget* parent);

 protected:
  MarkSettings& Settings() { return services_.settings; }
  Dialogs& DialogService() { return services_.dialogs; }
  void TickMark() {
    if (services_.tickMark) services_.tickMark();
  }
  void Notice(const QString& text, const QString& title) {
    services_.dialogs.Message(text, title, MessageIcon::None, MessageButtons::Ok);
  }

 private:
  SettingsWindowServices services_;
};

// The colour swatch `Shape1`: shows and holds a mask colour.
class ColourSwatch : public QFrame {
  Q_OBJECT

 public:
  explicit ColourSwatch(QWidget* parent);
  WinColor Colour() const { return colour_; }
  void SetColour(WinColor colour);

 private:
  WinColor colour_ = 0;
};

// Lets only the digits "0" to "9" and Backspace into a text box; any other character is dropped
// with "只能输入数字". Keys that type nothing (arrows, Delete, shortcuts) pass as usual.
class DigitsOnlyFilter : public QObject {
  Q_OBJECT

 public:
  DigitsOnlyFilter(Dialogs& dialogs, QObject* parent) : QObject(parent), dialogs_(dialogs) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Refuse(const QString& typed);
  Dialogs& dialogs_;
};

// Controls named and captioned as the windows need them.
QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent);
QRadioButton* IndexedOption(const char* name, int index, const QString& caption, QWidget* parent);
QCheckBox* IndexedCheck(const char* name, int index, QWidget* parent);
QLineEdit* NamedTextBox(const char* name, QWidget* parent);

// A text box that shows its text in a mark's font and colours.
void ShowFont(QLineEdit* box, const FontSpec& font);
void ShowColours(QWidget* box, WinColor text, WinColor background);

}  // namespace ostrelay
