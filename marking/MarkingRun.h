#pragma once

#include <QImage>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>

#include "labels/LabelPanel.h"
#include "labels/Labels.h"
#include "marking/MarkEngine.h"
#include "marking/MarkSettings.h"
#include "marking/PictureList.h"
#include "marking/PictureOutput.h"
#include "marking/RunLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Tray.h"
#include "render/DrawingContext.h"

namespace ostrelay {

// What a run reads from the main window.
struct RunInputs {
  MarkChecks checks;     // the five mark check boxes
  PictureList pictures;  // the file list: its folder and entries in list order (batch run);
                         // without a folder, the entries are full paths
  OutputOptions output;  // format, place and JPEG options
  LabelSwitches labels;  // "使用自定义标签(&L)", "使用EXIF标签(&E)"
  int jobs = 0;          // pictures marked at once; 0 or less: one per processor core
  // The custom labels, when the caller has read them already (a window reads them on its own
  // thread); otherwise the run reads them from the label panel when it starts.
  std::optional<CustomLabels> customLabels;
};

// What the run shows besides message boxes: the status text and the main window's visibility.
// ShowStatus and ShowProgress come from the thread that works the run.
class RunView {
 public:
  virtual ~RunView() = default;
  // The first panel of the status bar.
  virtual void ShowStatus(const QString& text) = 0;
  // `finished` of `count` pictures are written or have failed.
  virtual void ShowProgress(int /*finished*/, int /*count*/) {}
  virtual void HideMainWindow() = 0;
  virtual void ShowMainWindow() = 0;
};

// Where nobody watches the run (measurements, tests): nothing is shown.
class SilentView : public RunView {
 public:
  void ShowStatus(const QString&) override {}
  void HideMainWindow() override {}
  void ShowMainWindow() override {}
};

// The marking run: every picture of a folder (RunBatch) or one picture chosen in a dialog
// (RunSingle) is read once, its mark texts get their labels, the ticked marks are drawn into it
// in memory, and the result is written as JPEG or BMP. A batch marks several pictures at once
// and writes them in the list's order.
class MarkingRun {
 public:
  MarkingRun(MarkSettings& settings, LabelPanel& labels, RunLog& log, Dialogs& dialogs,
             RunView& view, Tray& tray, const Clock& clock);
  ~MarkingRun();

  void RunBatch(const RunInputs& inputs);
  void RunSingle(const RunInputs& inputs);

  // The batch run in three parts, for a window that stays alive while pictures are marked:
  // BeginBatch and EndBatch on the window's thread, WorkBatch on a worker thread between them.
  // BeginBatch saves the settings, hides the window behind the tray icon and shows the first
  // progress; WorkBatch marks and writes the pictures; EndBatch brings the window back and
  // says how the run went.
  class Batch;
  std::unique_ptr<Batch> BeginBatch(const RunInputs& inputs);
  void WorkBatch(Batch& batch);
  void EndBatch(Batch& batch);
  // Asks a running batch to stop: the pictures in progress are finished and written, no
  // further one is started. Any thread.
  void Stop() { stop_ = true; }

  // The picture at `path` with the ticked marks drawn as a batch draws them, in memory only:
  // nothing is saved or written. The custom labels are those of `inputs` (none when it has
  // none). The picture is null when the file cannot be read as a picture.
  MarkEngine::Marked MarkInMemory(const RunInputs& inputs, const QString& path) const;

  // The picture the mark holder shows outside runs.
  void SetDefaultLogo(const QImage& picture);
  // Where the settings, and the folder of the pictures, are written at the start of every run
  // (the program's settings file by default).
  void SetSettingsPath(const QString& path) { settingsPath_ = path; }
  const QString& SettingsPath() const { return settingsPath_; }

  // Told how long each step of each picture took ("read", "labels", "decode", "text logo", "image
  // watermark", "text watermark", "image logo", "bars", "encode", "write"); for measuring only.
  // Called from every thread that marks pictures.
  void SetStepObserver(StepObserver observer) { stepObserver_ = std::move(observer); }

  DrawingContext& Context() { return ctx_; }
  PictureOutput& Output() { return output_; }

  // "共有文件 12个,完成 11个,失败1个"
  QString ProgressText(int fileCount) const;

 private:
  struct Marked;
  Marked MarkOne(const MarkEngine& engine, const RunInputs& in, const CustomLabels& labels,
                 const QString& folder, const QString& name) const;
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
  std::atomic<bool> stop_ = false;
};

// One batch from its start to its end.
class MarkingRun::Batch {
 public:
  Batch(const RunInputs& in, const MarkSettings& settings, CustomLabels labels)
      : inputs(in),
        engine(settings, in.checks, MarkOrder::Batch),
        customLabels(std::move(labels)) {}

  RunInputs inputs;
  MarkEngine engine;
  CustomLabels customLabels;
  int finished = 0;  // pictures written or failed, from the first on
};

}  // namespace ostrelay
