#include "marking/MarkingRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "exif/JpegMetadata.h"
#include "platform/FileOps.h"
#include "platform/InOrder.h"
#include "platform/JpegDecoder.h"
#include "platform/PictureBox.h"
#include "platform/PictureMemory.h"
#include "platform/ProgramFolder.h"

namespace ostrelay {

namespace {

// The buffers of the thread's last picture, for the next one of the same size. Workers' go with
// them; the run's own thread lets go of its buffers when the run ends.
PictureMemory& ThreadMemory() {
  thread_local PictureMemory memory;
  return memory;
}

// The folder and name of the i-th picture of a list; a list without a folder holds full paths.
std::pair<QString, QString> PictureAt(const PictureList& list, int i) {
  const QString& entry = list.names[i];
  if (list.folder.isEmpty()) return {FolderOf(entry), FileNameOf(entry)};
  return {list.folder, entry};
}

// The four mark texts with their labels filled for the picture in `bytes` (none when it could
// not be read).
MarkTexts FilledTexts(const MarkSettings& s, const LabelSwitches& switches,
                      const CustomLabels& labels, const QByteArray* bytes) {
  MarkTexts texts{s.bars.topText, s.bars.bottomText, s.textLogo.text, s.textWatermark.text};
  std::optional<ExifLabelValues> exif;
  if (switches.exif && bytes) exif = ReadExifLabelValues(*bytes);
  for (QString* text : {&texts.bar1, &texts.bar2, &texts.textLogo, &texts.textWatermark}) {
    if (switches.custom) ApplyCustomLabels(*text, labels);
    if (exif) ApplyExifLabels(*text, *exif);
  }
  return texts;
}

}  // namespace

// One picture, marked and encoded, with the messages its steps left for the user.
struct MarkingRun::Marked {
  EncodedPicture picture;
  QStringList refusals;
};

MarkingRun::MarkingRun(MarkSettings& settings, LabelPanel& labels, RunLog& log, Dialogs& dialogs,
                       RunView& view, Tray& tray, const Clock& clock)
    : settings_(settings),
      labels_(labels),
      dialogs_(dialogs),
      view_(view),
      tray_(tray),
      clock_(clock),
      output_(log, dialogs, clock),
      settingsPath_(SettingsFilePath()) {}

MarkingRun::~MarkingRun() = default;

void MarkingRun::SetDefaultLogo(const QImage& picture) {
  defaultLogo_ = picture;
  ctx_.markHolder.SetPicture(picture);
}

QString MarkingRun::ProgressText(int fileCount) const {
  return QStringLiteral("共有文件 %1个,完成 %2个,失败%3个")
      .arg(fileCount)
      .arg(output_.DoneCount)
      .arg(output_.FailCount);
}

void MarkingRun::EndTray() {
  tray_.RemoveTrayIcon();
  view_.ShowMainWindow();
}

MarkingRun::Marked MarkingRun::MarkOne(const MarkEngine& engine, const RunInputs& in,
                                       const CustomLabels& labels, const QString& folder,
                                       const QString& name) const {
  const QString source = folder + QLatin1Char('/') + name;
  try {
    // Read once: the EXIF labels and the pixels come from the same bytes. Only regular files: a
    // pipe or a device could block the run for ever.
    const std::optional<QByteArray> bytes =
        TimedStep(stepObserver_, "read", [&] { return ReadRegularFile(source, kMaxPictureBytes); });
    const MarkTexts texts = TimedStep(stepObserver_, "labels", [&] {
      return FilledTexts(engine.Settings(), in.labels, labels, bytes ? &*bytes : nullptr);
    });
    PictureMemory& memory = ThreadMemory();
    // Decoded with room for bars outside, so that they need no second copy of the picture.
    QImage roomy;
    QImage picture = TimedStep(stepObserver_, "decode", [&] {
      if (!bytes) return QImage();
      const int orientation = ExifOrientation(*bytes);
      if (orientation == 1) {
        // Bars that fit the width take their height from it: the header tells it.
        const int width =
            engine.Settings().bars.fitWidth ? JpegSize(*bytes).value_or(QSize()).width() : 0;
        return DecodePicture(*bytes, &memory, engine.RoomFor(texts, width), &roomy);
      }
      // A photo stored sideways is marked as it is seen: turned upright first. The room would be
      // above and below the stored picture, so the bars grow the turned one themselves.
      QImage stored = DecodePicture(*bytes, &memory);
      QImage upright = TurnUpright(stored, orientation);
      memory.Give(std::move(stored));
      return upright;
    });
    MarkEngine::Marked marked =
        engine.Mark(std::move(picture), texts, stepObserver_, &memory, &roomy);
    EncodedPicture encoded = TimedStep(stepObserver_, "encode", [&] {
      // A JPEG keeps what the camera said about the photo: its EXIF block, XMP and profile.
      const JpegMetadata metadata =
          bytes && in.output.format == OutputFormat::Jpeg && in.output.keepMetadata
              ? ExtractMetadata(*bytes)
              : JpegMetadata();
      return EncodeMarkedPicture(marked.picture, in.output, metadata);
    });
    if (roomy.isNull()) {
      memory.Give(std::move(marked.picture));
    } else {
      marked.picture = QImage();  // a view of `roomy`'s rows
      memory.Give(std::move(roomy));
    }
    return {std::move(encoded), std::move(marked.refusals)};
  } catch (const std::bad_alloc&) {
    // Too big for the memory at hand: this picture fails alone.
    return {};
  }
}

std::unique_ptr<MarkingRun::Batch> MarkingRun::BeginBatch(const RunInputs& in) {
  stop_ = false;
  SaveMarkSettings(settings_, in.checks, settingsPath_);
  SaveLastRunFolder(in.pictures.folder, settingsPath_);
  if (tray_.AddTrayIcon()) {
    tray_.FindTrayMenu();
    view_.HideMainWindow();
  }
  view_.ShowStatus(QString());
  output_.StartRun();
  view_.ShowStatus(ProgressText(static_cast<int>(in.pictures.names.size())));
  CustomLabels labels = in.customLabels    ? *in.customLabels
                        : in.labels.custom ? TakeCustomLabels(labels_)
                                           : CustomLabels();
  return std::make_unique<Batch>(in, settings_, std::move(labels));
}

void MarkingRun::WorkBatch(Batch& batch) {
  const RunInputs& in = batch.inputs;
  const int count = static_cast<int>(in.pictures.names.size());
  // With nothing ticked there is nothing to draw: the run ends before the first picture.
  if (count == 0 || !batch.engine.AnyTicked()) return;
  const int jobs = in.jobs > 0 ? in.jobs : QThread::idealThreadCount();
  RunInOrder<Marked>(
      count, jobs, stop_,
      [&](int i) {
        const auto [folder, name] = PictureAt(in.pictures, i);
        return MarkOne(batch.engine, in, batch.customLabels, folder, name);
      },
      [&](int i, Marked& marked) {
        for (const QString& refusal : marked.refusals)
          dialogs_.Message(refusal, ApplicationTitle());
        const auto [folder, name] = PictureAt(in.pictures, i);
        TimedStep(stepObserver_, "write",
                  [&] { output_.WritePicture(in.output, folder, name, marked.picture); });
        batch.finished = i + 1;
        view_.ShowStatus(ProgressText(count));
        view_.ShowProgress(batch.finished, count);
      });
  ThreadMemory() = PictureMemory();
}

void MarkingRun::EndBatch(Batch& batch) {
  const int count = static_cast<int>(batch.inputs.pictures.names.size());
  EndTray();
  if (count > 0 && !batch.engine.AnyTicked()) return;  // ended without a word, as it began
  const QString when = GeneralDateTime(clock_.Now());
  if (batch.finished < count) {
    dialogs_.Message(QStringLiteral("任务已停止！完成 %1个,失败%2个,未处理%3个。")
                             .arg(output_.DoneCount)
                             .arg(output_.FailCount)
                             .arg(count - batch.finished) +
                         when,
                     QStringLiteral("任务停止"));
  } else {
    dialogs_.Message(QStringLiteral("任务已完成！") + when, QStringLiteral("任务完成"));
  }
}

void MarkingRun::RunBatch(const RunInputs& in) {
  const std::unique_ptr<Batch> batch = BeginBatch(in);
  WorkBatch(*batch);
  EndBatch(*batch);
}

MarkEngine::Marked MarkingRun::MarkInMemory(const RunInputs& in, const QString& path) const {
  const std::optional<QByteArray> bytes = ReadRegularFile(path, kMaxPictureBytes);
  if (!bytes) return {};
  const MarkEngine engine(settings_, in.checks, MarkOrder::Batch);
  const CustomLabels labels = in.customLabels ? *in.customLabels : CustomLabels();
  const MarkTexts texts = FilledTexts(settings_, in.labels, labels, &*bytes);
  QImage picture = TurnUpright(DecodePicture(*bytes), ExifOrientation(*bytes));
  if (picture.isNull()) return {};
  return engine.Mark(std::move(picture), texts);
}

void MarkingRun::RunSingle(const RunInputs& in) {
  view_.ShowStatus(QString());
  SaveMarkSettings(settings_, in.checks, settingsPath_);
  const std::optional<QString> chosen =
      dialogs_.OpenFile(QString(), QStringLiteral("JEPG文件|*.jpg"), in.pictures.folder);
  // Cancelled: nothing to mark and nothing is written.
  if (!chosen || chosen->isEmpty()) return;
  SaveLastRunFolder(FolderOf(*chosen), settingsPath_);

  const MarkEngine engine(settings_, in.checks, MarkOrder::Single);
  if (!engine.AnyTicked()) return;
  const CustomLabels labels = in.customLabels    ? *in.customLabels
                              : in.labels.custom ? TakeCustomLabels(labels_)
                                                 : CustomLabels();
  const QString name = FileNameOf(*chosen);
  const QString folder = FolderOf(*chosen);
  Marked marked = MarkOne(engine, in, labels, folder, name);
  output_.StartRun(PictureOutput::Counts::Keep);
  ThreadMemory() = PictureMemory();
  for (const QString& refusal : marked.refusals) dialogs_.Message(refusal, ApplicationTitle());
  const int failedBefore = output_.FailCount;
  output_.WritePicture(in.output, folder, name, marked.picture);
  view_.ShowStatus(output_.FailCount == failedBefore
                       ? QStringLiteral("已添加标记：") + QDir::toNativeSeparators(*chosen)
                       : QStringLiteral("添加标记失败：") + QDir::toNativeSeparators(*chosen));
}

}  // namespace ostrelay
