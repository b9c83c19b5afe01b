#pragma once

#include "marking/MarkEdits.h"
#include "ui/settings/SettingsControls.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace ostrelay {

class FitWidthChoice;

// "广告条设置": the text, colours, font, style and text place of the advertising bars.
class BarsWindow : public SettingsWindow {
  Q_OBJECT

 public:
  BarsWindow(SettingsWindowServices services, QWidget* parent = nullptr);

  // The window's working state (what "确定" stores, apart from the two texts).
  const BarsEdit& State() const { return state_; }

  void Accept() override;

 private:
  void ShowStored();
  // Takes which bars the two check boxes choose.
  void UpdateSides();
  // The text place: 0 left, 1 right, 2 centre.
  void PlaceText(int place);
  // The style: 1 outside the picture, 2 inside.
  void ChooseStyle(int style);
  void ChooseBarColour();
  void ChooseTextColour();
  // The colour dialog for a working colour and the preview colour that shows it.
  void ChooseColourFor(WinColor& working, WinColor& shown);
  void ChooseFont();
  void ShowPreviewColours();

  BarsEdit state_;
  WinColor previewBack_ = kBlack;
  WinColor previewText_ = kWhite;
  QCheckBox* sideChecks_[2] = {};  // top, bottom
  QLineEdit* topText_ = nullptr;
  QLineEdit* bottomText_ = nullptr;
  QLineEdit* sample_ = nullptr;
  QRadioButton* styleOptions_[3] = {};  // 1 and 2 are used
  QRadioButton* placeOptions_[3] = {};
  FitWidthChoice* fit_ = nullptr;
};

}  // namespace ostrelay
