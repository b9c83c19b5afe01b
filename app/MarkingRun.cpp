/*
 * Marks pictures through files. For each picture the source is copied into the work folder, labels
 * are filled into the shared settings texts, and each ticked step draws on that working copy
 * through one drawing context shared by all steps. The output writer then takes the working copy
 * from the work folder. Because label filling rewrites the settings texts in place, they are saved
 * before each picture and restored after it. RunBatch goes through a folder's list and stops at
 * the first picture on which no step ran; RunSingle marks one file chosen in a dialog.
 */
#include "app/MarkingRun.h"

#include "app/Bars.h"
#include "platform/FileOps.h"
#include "platform/Gbk.h"
#include "platform/ProgramFolder.h"
#include "platform/Units.h"
#include "render/ImageMark.h"
#include "render/TextMark.h"

namespace ostrelay {

std::optional<int16_t> PositionCode(const QString& stored) {
  bool ok = false;
  // Spaces around the text are dropped and it is read as a decimal number before ToInt16 makes the
  // code; text that is not a number gives no code, and the step that asked draws nothing.
  const double value = stored.trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  return ToInt16(value);
}

MarkingRun::MarkingRun(MarkSettings& settings, LabelPanel& labels, RunLog& log, Dialogs& dialogs,
                       RunView& view, Tray& tray, const Clock& clock)
    : settings_(settings),
      labels_(labels),
      dialogs_(dialogs),
      view_(view),
      tray_(tray),
      clock_(clock),
      output_(ctx_, log, dialogs, clock),
      settingsPath_(SettingsFilePath()) {}

void MarkingRun::SetDefaultLogo(const QImage& picture) {
  // Kept so the mark holder can be given this picture back after a run.
  defaultLogo_ = picture;
  ctx_.markHolder.SetPicture(picture);
}

QString MarkingRun::ProgressText(int fileCount) const {
  // With 10 files, 3 done and 1 failed this reads "共有文件 10个,完成 3个,失败1个".
  return QStringLiteral("共有文件 %1个,完成 %2个,失败%3个")
      .arg(fileCount)
      .arg(output_.DoneCount)
      .arg(output_.FailCount);
}

void MarkingRun::RestoreTexts(const MarkTexts& saved) {
  settings_.strBar1 = saved.bar1;
  settings_.strBar2 = saved.bar2;
  settings_.TLStr = saved.textLogo;
  settings_.TxtWMstr = saved.textWatermark;
}

void MarkingRun::EndTray() {
  tray_.RemoveTrayIcon();
  view_.ShowMainWindow();
}

// With no observer the work runs untimed; otherwise its steady-clock duration is reported under
// the step's name.
template <typename F>
void MarkingRun::Timed(const char* step, F&& work) {
  if (!stepObserver_) {
    work();
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  work();
  stepObserver_(step, std::chrono::steady_clock::now() - start);
}

void MarkingRun::TextLogoStep(const QString& work) {
  const MarkSettings& s = settings_;
  // The label and font are set before the working copy is loaded; the length was measured in
  // MarkPicture after labels were filled, and without a length the text is not drawn.
  SetUpTextMark(ctx_, s.TLStr, s.TextLogoFont());
  ctx_.canvas.Load(work);
  const std::optional<int16_t> code = PositionCode(s.TLpos);
  if (code && textLogoLength_)
    DrawTextMark(ctx_, work, s.TLx, s.TLy, *code, s.TLcolor, *textLogoLength_, s.TLStr);
}

void MarkingRun::ImageWatermarkStep(const QString& work, const QString& source) {
  const MarkSettings& s = settings_;
  // The blend below runs even when the position is unreadable and nothing was drawn.
  if (const std::optional<int16_t> code = PositionCode(s.ImgWMpos))
    DrawImageMark(ctx_, dialogs_, work, s.ImgWMfilename, s.ImgWMx, s.ImgWMy, *code, s.ImgWMmaskcolor);
  // Blended over the unmarked picture: whatever the working copy holds by now comes out at the
  // watermark's strength, earlier marks included.
  ctx_.canvas.Load(source);
  BlendMarkedCopy(ctx_, work, s.ImgWMblend);
}

void MarkingRun::TextWatermarkStep(const QString& work, const QString& source) {
  const MarkSettings& s = settings_;
  SetUpTextMark(ctx_, s.TxtWMstr, s.TextWatermarkFont());
  // Loaded after the label setup, as in the text logo step; the unmarked source is loaded only
  // after drawing, for the blend.
  ctx_.canvas.Load(work);
  const std::optional<int16_t> code = PositionCode(s.TxtWMpos);
  if (code && textWatermarkLength_)
    DrawTextMark(ctx_, work, s.TxtWMx, s.TxtWMy, *code, s.TxtWMcolor, *textWatermarkLength_,
                 s.TxtWMstr);
  ctx_.canvas.Load(source);
  BlendMarkedCopy(ctx_, work, s.TxtWMblend);
}

void MarkingRun::ImageLogoStep(const QString& work) {
  const MarkSettings& s = settings_;
  if (const std::optional<int16_t> code = PositionCode(s.ILPos))
    DrawImageMark(ctx_, dialogs_, work, s.ILFileName, s.ILX, s.ILY, *code, s.ILMaskColor);
}

void MarkingRun::BarsStep(const QString& work, const QString& name) {
  // Bars that draw nothing (a style or bar count never set) leave the working copy alone, so
  // that no picture is saved with what the canvas held from an earlier one.
  if (DrawBars(ctx_, settings_, WorkFolder(), name)) ctx_.canvas.SaveBmp(work, Durability::Scratch);
}

bool MarkingRun::MarkPicture(const RunInputs& in, Order order, const QString& folder,
                             const QString& name) {
  const QString source = folder + QLatin1Char('/') + name;
  const QString work = WorkFolder() + QLatin1Char('/') + name;
  Timed("copy", [&] {
    CreateFolder(WorkFolder());
    CopyFileOver(source, work, Durability::Scratch);
  });

  Timed("labels", [&] {
    MarkSettings& s = settings_;
    // Labels are filled into the shared settings texts in place, and the caller restores them;
    // each text mark's length is measured right after its text is filled.
    ApplyLabels(source, s.strBar1, labels_, in.labels);
    ApplyLabels(source, s.strBar2, labels_, in.labels);
    ApplyLabels(source, s.TLStr, labels_, in.labels);
    textLogoLength_ = AnsiByteLength(s.TLStr);
    ApplyLabels(source, s.TxtWMstr, labels_, in.labels);
    textWatermarkLength_ = AnsiByteLength(s.TxtWMstr);
  });
  // Copied again after the labels, so the steps start from a fresh copy of the source.
  Timed("copy", [&] { CopyFileOver(source, work, Durability::Scratch); });

  const MarkChecks& c = in.checks;
  bool drawn = false;
  // A step that is not ticked neither runs nor counts as drawn.
  auto step = [this, &drawn](bool ticked, const char* name, auto&& run) {
    if (!ticked) return;
    Timed(name, run);
    drawn = true;
  };
  step(c.textLogo, "text logo", [&] { TextLogoStep(work); });
  // The batch blends the image watermark first; a single picture takes the text watermark first,
  // and the later watermark's blend fades the earlier one.
  if (order == Order::Batch) {
    step(c.imageWatermark, "image watermark", [&] { ImageWatermarkStep(work, source); });
    step(c.textWatermark, "text watermark", [&] { TextWatermarkStep(work, source); });
  } else {
    step(c.textWatermark, "text watermark", [&] { TextWatermarkStep(work, source); });
    step(c.imageWatermark, "image watermark", [&] { ImageWatermarkStep(work, source); });
  }
  step(c.imageLogo, "image logo", [&] { ImageLogoStep(work); });
  step(c.bar, "bars", [&] { BarsStep(work, name); });
  return drawn;
}

void MarkingRun::RunBatch(const RunInputs& in) {
  // Saved before the first picture, so the file's signs follow this run's check boxes.
  SaveMarkSettings(settings_, in.checks, settingsPath_);
  // The main window is hidden only when a tray icon was added; EndTray removes the icon and shows
  // the window on both ways out.
  if (tray_.AddTrayIcon()) {
    tray_.FindTrayMenu();
    view_.HideMainWindow();
  }
  view_.ShowStatus(QString());
  output_.DoneCount = 0;
  output_.FailCount = 0;
  const MarkTexts saved{settings_.strBar1, settings_.strBar2, settings_.TLStr, settings_.TxtWMstr};
  const int count = static_cast<int>(in.pictures.names.size());
  view_.ShowStatus(ProgressText(count));

  for (const QString& name : in.pictures.names) {
    const bool drawn = MarkPicture(in, Order::Batch, in.pictures.folder, name);
    // Restored before the check below, so the next picture and the saved settings start from the
    // typed texts.
    RestoreTexts(saved);
    // A picture on which no step ran ends the whole batch: no output is written for it and no
    // completion message is shown.
    if (!drawn) {
      EndTray();
      return;
    }
    Timed("output", [&] {
      output_.WritePicture(in.output, in.pictures.folder, name,
                           WorkFolder() + QLatin1Char('/') + name);
    });
    view_.ShowStatus(ProgressText(count));
  }

  ctx_.markHolder.SetPicture(defaultLogo_);
  EndTray();
  dialogs_.Message(QStringLiteral("任务已完成！") + GeneralDateTime(clock_.Now()),
                   QStringLiteral("任务完成"));
}

void MarkingRun::RunSingle(const RunInputs& in) {
  view_.ShowStatus(QString());
  // Saved before the dialog opens, so the settings are written even when the user cancels.
  SaveMarkSettings(settings_, in.checks, settingsPath_);
  const MarkTexts saved{settings_.strBar1, settings_.strBar2, settings_.TLStr, settings_.TxtWMstr};
  const std::optional<QString> chosen =
      dialogs_.OpenFile(QString(), QStringLiteral("JEPG文件|*.jpg"), in.pictures.folder);
  // Cancelled: nothing to mark and nothing is written.
  if (!chosen || chosen->isEmpty()) return;

  const QString name = FileNameOf(*chosen);
  const QString folder = FolderOf(*chosen);
  const bool drawn = MarkPicture(in, Order::Single, folder, name);
  RestoreTexts(saved);
  // Nothing is written when no mark was ticked.
  if (!drawn) return;
  output_.WritePicture(in.output, folder, name, WorkFolder() + QLatin1Char('/') + name);
  // The default picture goes back to the mark holder only after a written output.
  ctx_.markHolder.SetPicture(defaultLogo_);
}

}  // namespace ostrelay
