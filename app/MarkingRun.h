#pragma once

#include <QImage>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

#include "app/MarkSettings.h"
#include "app/PictureList.h"
#include "app/PictureOutput.h"
#include "app/RunLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "render/DrawingContext.h"
#include "render/LabelPanel.h"
#include "render/Labels.h"
#include "shell/Tray.h"

namespace ostrelay {

// What a run reads from the main window.
struct RunInputs {
  MarkChecks checks;       // the five mark check boxes
  PictureList pictures;    // the file list: its folder and entries in list order (batch run)
  OutputOptions output;    // format, place and JPEG options
  LabelSwitches labels;    // "使用自定义标签(&L)", "使用EXIF标签(&E)"
};

// What the run shows besides message boxes: the status text and the main window's visibility.
class RunView {
 public:
  virtual ~RunView() = default;
  // The first panel of the status bar; shown at once, the run does not return to the event loop.
  virtual void ShowStatus(const QString& text) = 0;
  virtual void HideMainWindow() = 0;
  virtual void ShowMainWindow() = 0;
};

// The marking run: every picture of a folder (RunBatch) or one picture chosen in a dialog
// (RunSingle) is copied to the working copy, its mark texts get their labels, the ticked marks
// are drawn one after another into the working copy, and the result is written as JPEG or BMP.
class MarkingRun {
 public:
  MarkingRun(MarkSettings& settings, LabelPanel& labels, RunLog& log, Dialogs& dialogs,
             RunView& view, Tray& tray, const Clock& clock);

  void RunBatch(const RunInputs& inputs);
  void RunSingle(const RunInputs& inputs);

  // The picture the mark holder shows outside runs.
  void SetDefaultLogo(const QImage& picture);
  // Where the settings are written at the start of every run (the program's settings file by
  // default).
  void SetSettingsPath(const QString& path) { settingsPath_ = path; }

  // Told how long each step of each picture took ("copy", "labels", "text logo", "image
  // watermark", "text watermark", "image logo", "bars", "output"); for measuring only.
  using StepObserver = std::function<void(const char* step, std::chrono::nanoseconds time)>;
  void SetStepObserver(StepObserver observer) { stepObserver_ = std::move(observer); }

  DrawingContext& Context() { return ctx_; }
  PictureOutput& Output() { return output_; }

  // "共有文件 12个,完成 11个,失败1个"
  QString ProgressText(int fileCount) const;

 private:
  enum class Order { Batch, Single };
  struct MarkTexts {
    QString bar1, bar2, textLogo, textWatermark;
  };

  // Steps 2 to 6 for one picture; true when a mark was drawn (a ticked step ran).
  bool MarkPicture(const RunInputs& inputs, Order order, const QString& folder, const QString& name);
  void TextLogoStep(const QString& work);
  void ImageWatermarkStep(const QString& work, const QString& source);
  void TextWatermarkStep(const QString& work, const QString& source);
  void ImageLogoStep(const QString& work);
  void BarsStep(const QString& work, const QString& name);
  void RestoreTexts(const MarkTexts& saved);
  template <typename F>
  void Timed(const char* step, F&& work);
  void EndTray();

  MarkSettings& settings_;
  LabelPanel& labels_;
  Dialogs& dialogs_;
  RunView& view_;
  Tray& tray_;
  const Clock& clock_;
  DrawingContext ctx_;
  PictureOutput output_;
  QImage defaultLogo_;
  QString settingsPath_;
  StepObserver stepObserver_;
  // Byte lengths of the text logo and text watermark after their labels were replaced.
  std::optional<int16_t> textLogoLength_;
  std::optional<int16_t> textWatermarkLength_;
};

// A position code as stored ("2") converted to a number as the run needs it; empty when the
// text is not a number or leaves 16 bits.
std::optional<int16_t> PositionCode(const QString& stored);

}  // namespace ostrelay
