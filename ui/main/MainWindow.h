#pragma once

#include <QMainWindow>
#include <QPointer>
#include <map>

#include "labels/LabelPanel.h"
#include "marking/MarkingRun.h"
#include "platform/ThreadedDialogs.h"
#include "ui/AppServices.h"
#include "ui/main/ChildWindows.h"
#include "ui/main/PreviewWindow.h"

class QAction;
class QCheckBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QThread;
class QTreeView;

namespace ostrelay {

class QtTray;

// The five marks, in the order of the main window's check boxes.
enum class MarkKind { Bar, TextLogo, ImageLogo, ImageWatermark, TextWatermark };

// The main window the user works in: the folder tree and the file list choose the pictures, the
// five mark check boxes and their settings buttons, the label panel, the output options, the two
// run buttons, the status bar and the menus that open every other window.
class MainWindow : public QMainWindow, private RunView {
  Q_OBJECT

 public:
  explicit MainWindow(AppServices services, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The JPEG options word of every JPEG writer; JpegFlag::kDefault from the start.
  int32_t JPEGFlags() const { return jpegFlags_; }
  void SetJPEGFlags(int32_t flags);
  // Whether the JPEG writers keep their sources' EXIF, XMP and ICC profile ("保留EXIF等信息(&K)");
  // on from the start. A choice of its own beside the options word: the word is the encoder's,
  // handed to it as it is and taken by ostrelay-cli --flags, and has no bit to spare.
  bool KeepMetadata() const { return keepMetadata_; }
  void SetKeepMetadata(bool keep);

  // "jpg", "bmp", "gif" or "allpic": the file type last chosen for the file list.
  const QString& CurrentFileType() const { return currentFileType_; }
  // The folder the file list shows (the folder tree's selection).
  const QString& FilePath() const { return filePath_; }
  QStringList FileNames() const;

  // Selects a folder in the folder tree, as a click does.
  void SelectFolder(const QString& path);

  // Ticks or unticks a mark's check box (a settings window's OK ticks its mark).
  void SetMarkTicked(MarkKind mark, bool ticked);
  bool IsMarkTicked(MarkKind mark) const;

  // What a run reads from the window.
  RunInputs CurrentRunInputs() const;

  // A settings window's OK stored `mark` in the settings record: the record now holds it, and
  // the settings file keeps it.
  void MarkStored(MarkKind mark);
  // Writes the marks the record holds and the five ticks to the settings file.
  void StoreSettings();
  // "保存标记方案(&S)…": every mark setting and tick into a file chosen in a dialog.
  void SavePreset();
  // "载入标记方案(&O)…": the mark settings and ticks of a file chosen in a dialog.
  void LoadPreset();
  // "预览(&V)": the selected picture (else the list's first) marked in memory, in the preview
  // window; nothing is written.
  void Preview();
  // The preview window, once a preview was shown.
  PreviewWindow* PreviewShown() const { return preview_; }
  // The picture selected in the file list, as a full path; empty when none is.
  QString SelectedPicture() const;

  // Makes a window available to its menu entry and button; until then they are disabled.
  // `group` is "settings" for the five mark settings windows and "tools" for the four tools:
  // one window of a group is open at a time.
  void RegisterWindow(const QString& name, const QString& group, ChildWindows::Factory factory);
  ChildWindows& Children() { return children_; }
  AppServices& Services() { return services_; }
  LabelPanel& Labels() { return labels_; }
  MarkingRun& Run() { return run_; }

  // The picture the logo area shows outside runs.
  static QImage DefaultLogo();

  // Lists the files of one of the file types (FileTypes()) from now on.
  void ShowFileType(int index);
  // Marks every listed picture on a worker thread; the window answers meanwhile.
  void RunBatch();
  // Marks one picture, chosen in a file dialog.
  void RunSingle();
  // 0 writes over the sources, 1 into their "temp" folder.
  void SetOutputPlace(int index);
  // Ends the batch after the pictures in progress.
  void StopRun();

  // A batch is being marked; the window stays alive meanwhile.
  bool IsRunning() const { return worker_ != nullptr; }

 Q_SIGNALS:
  // A batch ended and its closing message was shown.
  void RunFinished();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // RunView
  void ShowStatus(const QString& text) override;
  void ShowProgress(int finished, int count) override;
  void HideMainWindow() override;
  void ShowMainWindow() override;

  // What the window shows when it opens.
  void Load();
  // Shows the mark settings and ticks of the record.
  void ShowTicks();
  // Remembers the output options, the file type, the JPEG options and the folder.
  void SaveChoices();
  QCheckBox* MarkBox(MarkKind mark) const;
  void BuildMenus();
  QWidget* BuildFileArea();
  QWidget* BuildMarkOptions();
  QWidget* BuildOutputOptions();
  QWidget* BuildLabelPanel();
  QWidget* BuildLogoArea();
  void SetFilePath(const QString& path);
  void RefreshFileList();
  void ShowLabelPanel();
  void ShowMarkHolder();
  void OpenChild(const QString& name);
  void EndProgram();
  void FinishBatch();
  // False, with a message naming the mark or the setting, when a ticked mark's settings cannot
  // be drawn.
  bool MarksCanBeDrawn(const MarkChecks& checks);
  void ShowRunning(bool running);
  // Waits for the worker to end while the window's thread still answers its dialogs.
  void WaitForWorker();
  QAction* AddMenuEntry(QMenu* menu, const char* name, const QString& caption,
                        const QKeySequence& key);
  // A menu entry or button that opens the window `name`.
  void OpensWindow(QObject* control, const QString& name);

  AppServices services_;
  int32_t jpegFlags_ = JpegFlag::kDefault;
  bool keepMetadata_ = true;
  QString currentFileType_;
  QString filePath_;
  QString filePattern_;
  LabelPanel labels_;
  QtTray* tray_ = nullptr;
  ThreadedDialogs runDialogs_;  // the run's messages, from whichever thread works it
  MarkingRun run_;
  std::unique_ptr<MarkingRun::Batch> batch_;
  QThread* worker_ = nullptr;
  bool closeAfterRun_ = false;
  bool loading_ = true;  // the window is showing what it remembers: nothing to save yet
  QPointer<PreviewWindow> preview_;
  ChildWindows children_;
  std::multimap<QString, QPointer<QObject>> windowControls_;

  QTreeView* folderTree_ = nullptr;
  QFileSystemModel* folders_ = nullptr;
  QListWidget* fileList_ = nullptr;
  QMenu* fileTypeMenu_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QCheckBox* barBox_ = nullptr;
  QCheckBox* textLogoBox_ = nullptr;
  QCheckBox* imageLogoBox_ = nullptr;
  QCheckBox* imageWatermarkBox_ = nullptr;
  QCheckBox* textWatermarkBox_ = nullptr;
  QRadioButton* placeButtons_[2] = {nullptr, nullptr};
  QRadioButton* jpegButton_ = nullptr;
  QRadioButton* bmpButton_ = nullptr;
  QListWidget* labelList_ = nullptr;
  QLineEdit* labelNameBox_ = nullptr;
  QLineEdit* labelValueBox_ = nullptr;
  QCheckBox* customLabelsBox_ = nullptr;
  QCheckBox* exifLabelsBox_ = nullptr;
  QLabel* markHolderView_ = nullptr;
  QLabel* status_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* stop_ = nullptr;
  QPushButton* batchButton_ = nullptr;
  QPushButton* singleButton_ = nullptr;
  int16_t outputPlace_ = 1;
};

}  // namespace ostrelay
