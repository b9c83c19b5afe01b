#pragma once

#include <QFrame>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "marking/MarkEdits.h"
#include "marking/MarkSettings.h"
#include "platform/Dialogs.h"
#include "platform/FontSpec.h"
#include "platform/WinColor.h"

class QBoxLayout;
class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ostrelay {

class BlendControl;
class PositionFrame;

// What a mark settings window works with: the program's one mark settings record, the dialogs,
// the main window's check box of its mark, which "确定" ticks, what is told once "确定" has
// stored the mark, and the photo selected on the main window, which the previews show.
struct SettingsWindowServices {
  MarkSettings& settings;
  Dialogs& dialogs;
  std::function<void()> tickMark;
  std::function<void()> stored = {};
  std::function<QString()> selectedPicture = {};
};

// The frame of every mark settings window: a top-level window that edits one mark.
class SettingsWindow : public QWidget {
  Q_OBJECT

 public:
  SettingsWindow(SettingsWindowServices services, const char* name, const QString& caption,
                 QWidget* parent);

  // "确定": stores the mark and closes the window, or says what is missing and stays open.
  virtual void Accept() = 0;
  // "取消": closes the window and stores nothing.
  void Cancel();

 protected:
  // The row of "确定" and "取消" at the right, the buttons named `okName` and `cancelName`.
  QHBoxLayout* OkCancelRow(const char* okName, const char* cancelName);

  MarkSettings& Settings() { return services_.settings; }
  Dialogs& DialogService() { return services_.dialogs; }
  void TickMark() {
    if (services_.tickMark) services_.tickMark();
  }
  // "确定" has stored the mark in the record.
  void Stored() {
    if (services_.stored) services_.stored();
  }
  // The photo the previews show; empty when none is selected.
  QString SelectedPicture() const {
    return services_.selectedPicture ? services_.selectedPicture() : QString();
  }
  void Notice(const QString& text, const QString& title) {
    services_.dialogs.Message(text, title, MessageIcon::None, MessageButtons::Ok);
  }

 private:
  SettingsWindowServices services_;
};

// The marks placed on the picture. The watermarks are placed at codes 0 to 9 and blended at a
// strength, the logos drawn opaque at codes 0 to 8.
enum class PlacedMark { TextWatermark, TextLogo, ImageWatermark, ImageLogo };

// A settings window of a mark placed on the picture: the position frame, and the blend strength
// for a watermark.
class PlacedMarkWindow : public SettingsWindow {
  Q_OBJECT

 protected:
  // The window of `mark`, which counts its OKs in the mark's sign.
  PlacedMarkWindow(SettingsWindowServices services, PlacedMark mark, QWidget* parent);

  bool IsWatermark() const { return watermark_; }
  // Whether the record holds the mark: "确定" stored it, or it was read back from a file.
  bool HasStored() const { return sign_ > 0 || held_; }
  // Adds the blend strength (a watermark only; `blendTitle` is the title of its message) and the
  // position frame to `layout`.
  void AddPlacement(QBoxLayout* layout, const QString& blendTitle);
  BlendControl* Blend() const { return blend_; }
  // Shows the stored position with its offsets; a position never set up shows as "绝对位置".
  void ShowStoredPlace(const QString& position, int16_t x, int16_t y);

  // The first steps of "确定" after the window's own checks: reads the offsets of the chosen
  // position (false, with a message, when they cannot be read), ticks the mark, counts the OK,
  // and puts the position, offsets and, for a watermark, the blend into `edit`.
  template <class Edit>
  bool TakePlacement(Edit& edit) {
    const std::optional<Offsets> offsets = ReadOffsets();
    if (!offsets) return false;
    TickMark();
    ++sign_;
    edit.position = ChosenPosition();
    edit.offsets = *offsets;
    if (watermark_) edit.blend = BlendStrength();
    return true;
  }

 private:
  std::optional<Offsets> ReadOffsets();
  int16_t ChosenPosition() const;
  int16_t BlendStrength() const;

  int16_t& sign_;
  const bool& held_;
  bool watermark_;
  PositionFrame* position_ = nullptr;
  BlendControl* blend_ = nullptr;  // a watermark only
};

// A settings window of one fixed mark, as the program opens it by its type.
template <class Window, auto kMark>
class MarkWindowOf : public Window {
 public:
  explicit MarkWindowOf(SettingsWindowServices services, QWidget* parent = nullptr)
      : Window(std::move(services), kMark, parent) {}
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

// Controls named and captioned as the windows need them.
QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent);
QRadioButton* IndexedOption(const char* name, int index, const QString& caption, QWidget* parent);
QCheckBox* IndexedCheck(const char* name, int index, QWidget* parent);
QLineEdit* NamedTextBox(const char* name, QWidget* parent);

// A text box that shows its text in a mark's font and colours.
void ShowFont(QLineEdit* box, const FontSpec& font);
void ShowColours(QWidget* box, WinColor text, WinColor background);

}  // namespace ostrelay
