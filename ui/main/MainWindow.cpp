/*
 * Builds the program's main window and drives marking runs from it. The folder tree and file list
 * choose the pictures, and the option boxes and label panel supply what CurrentRunInputs packs
 * into RunInputs. run_ marks one picture in place, one picture in memory for the preview, or a
 * whole batch on a worker thread that FinishBatch ends on this thread. Choices are saved through
 * SaveChoices as they change, except while Load restores them. Child windows open by name through
 * children_, and each button or menu entry that opens one stays disabled until RegisterWindow
 * registers that name.
 */
#include "ui/main/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QThread>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "jpeg/JpegEncoder.h"
#include "marking/WindowChoices.h"
#include "platform/FileOps.h"
#include "platform/ProgramFolder.h"
#include "ui/FolderTree.h"
#include "ui/ListTexts.h"
#include "ui/Named.h"
#include "ui/Skin.h"
#include "ui/main/PreviewWindow.h"
#include "ui/shell/QtTray.h"

// The window's pictures live in a static library, whose resources are registered by hand.
static void InitResources() {
  // Q_INIT_RESOURCE cannot be used inside a namespace, hence this file-level helper.
  Q_INIT_RESOURCE(resources);
}

namespace ostrelay {
namespace {

// The logo area: 4575 x 3495 twips.
constexpr int kLogoAreaWidth = 305;
constexpr int kLogoAreaHeight = 233;

// Used for the label panel's one-character buttons, each with a tooltip naming its action.
QToolButton* SmallButton(const char* name, const QString& caption, const QString& tip,
                         QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setText(caption);
  b->setToolTip(tip);
  b->setMinimumWidth(28);
  return b;
}

// The file type of a key, or the first one.
int FileTypeIndex(const QString& key) {
  // A key not found, such as an empty one from settings that name no type, falls back to the first
  // type.
  for (int i = 0; i < FileTypes().size(); ++i)
    if (FileTypes()[i].key == key) return i;
  return 0;
}

// The mark presets' files.
QString PresetFilter() {
  // Written in the "caption|pattern" form that ToQtFilter turns into Qt's form.
  return QStringLiteral("标记方案 (*.ini)|*.ini|所有文件 (*.*)|*.*");
}

// The folder the window opens on: the one it showed when it was closed, else that of the last
// run, else the user's pictures, else home.
QString StartFolder(const QString& settingsFile, const QString& lastShown) {
  // The first candidate that is an existing folder wins: a saved folder since deleted falls
  // through to the last run's folder, then to Pictures. An empty location is skipped.
  for (const QString& folder : {lastShown, LastRunFolder(settingsFile),
                                QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)})
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  return QDir::homePath();
}

}  // namespace

QImage MainWindow::DefaultLogo() {
  // Loaded from the resources on the first call only; every call returns that same image by value.
  static const QImage logo(QStringLiteral(":/ostrelay/logo.jpg"));
  return logo;
}

// The tray's menu callback reads fileMenu_ when it is called, not now, because BuildMenus creates
// that menu only near the end of this constructor.
MainWindow::MainWindow(AppServices services, QWidget* parent)
    : QMainWindow(parent),
      services_(services),
      labels_(services.dialogs),
      tray_(new QtTray(
          QIcon(QStringLiteral(":/ostrelay/ostrelay-48.png")), [this] { return fileMenu_; }, this)),
      runDialogs_(services.dialogs, *this),
      run_(services.settings, labels_, services.runLog, runDialogs_, *this, *tray_,
           services.clock) {
  // Registered before any icon or logo below is loaded from the resources.
  InitResources();
  // The JPEG options word the windows write with.
  jpegFlags_ = JpegFlag::kDefault;

  setObjectName(QStringLiteral("FrmMain"));
  setWindowTitle(QStringLiteral("Ostrelay<奥斯特雷>"));
  setWindowIcon(QIcon(QStringLiteral(":/ostrelay/ostrelay-128.png")));

  auto* central = new QWidget(this);
  auto* columns = new QHBoxLayout(central);
  columns->addWidget(BuildFileArea(), 1);
  auto* right = new QVBoxLayout;
  auto* topRow = new QHBoxLayout;
  topRow->addWidget(BuildMarkOptions());
  topRow->addWidget(BuildOutputOptions());
  right->addLayout(topRow);
  auto* middleRow = new QHBoxLayout;
  middleRow->addWidget(BuildLabelPanel(), 1);
  middleRow->addWidget(BuildLogoArea());
  right->addLayout(middleRow);
  auto* buttons = new QHBoxLayout;
  auto* previewButton = Named<QPushButton>("CmdPreview", QStringLiteral("预览(&V)"), central);
  batchButton_ = Named<QPushButton>("Command3", QStringLiteral("批量添加标记(&B)"), central);
  singleButton_ = Named<QPushButton>("Command2", QStringLiteral("单独添加标记(&A)"), central);
  auto* closeButton = Named<QPushButton>("Command1", QStringLiteral("关闭(&X)"), central);
  buttons->addStretch();
  buttons->addWidget(previewButton);
  buttons->addWidget(batchButton_);
  buttons->addWidget(singleButton_);
  buttons->addWidget(closeButton);
  right->addLayout(buttons);
  columns->addLayout(right);
  setCentralWidget(central);
  connect(previewButton, &QPushButton::clicked, this, &MainWindow::Preview);
  connect(batchButton_, &QPushButton::clicked, this, &MainWindow::RunBatch);
  connect(singleButton_, &QPushButton::clicked, this, &MainWindow::RunSingle);
  connect(closeButton, &QPushButton::clicked, this, &MainWindow::EndProgram);

  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  status_ = new QLabel(statusBar());
  status_->setObjectName(QStringLiteral("StatusPanel1"));
  statusBar()->addWidget(status_, 1);
  progress_ = new QProgressBar(statusBar());
  progress_->setObjectName(QStringLiteral("RunProgress"));
  progress_->setMaximumWidth(240);
  statusBar()->addPermanentWidget(progress_);
  stop_ = Named<QPushButton>("CmdStop", QStringLiteral("停止"), statusBar());
  statusBar()->addPermanentWidget(stop_);
  connect(stop_, &QPushButton::clicked, this, &MainWindow::StopRun);
  // Starts idle: the progress bar and Stop are hidden and both run buttons are enabled.
  ShowRunning(false);

  BuildMenus();
  // Load runs last, once every control it fills exists and the menus' controls are bound to their
  // windows.
  Load();
}

MainWindow::~MainWindow() {
  if (worker_) {
    // Closed in the middle of a batch: the pictures in progress are written, nothing is said.
    disconnect(worker_, nullptr, this, nullptr);
    // The finished signal no longer reaches FinishBatch, so the thread is stopped, waited for and
    // deleted here instead.
    run_.Stop();
    // Waits in short slices while still handling events, so calls the worker queued to this window
    // are processed during the wait.
    WaitForWorker();
    delete worker_;
    worker_ = nullptr;
  }
  // Closes every child still open; those with WA_DeleteOnClose are deleted later.
  children_.CloseAll();
}

QWidget* MainWindow::BuildFileArea() {
  auto* splitter = new QSplitter(Qt::Vertical, this);
  folderTree_ = NewFolderTree("ETree", splitter);
  folders_ = FolderModel(*folderTree_);
  folderTree_->setMinimumWidth(220);
  // Each change of the tree's current folder relists the pictures and saves the folder as a
  // choice, through SetFilePath.
  connect(folderTree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { SetFilePath(folders_->filePath(current)); });

  fileList_ = new QListWidget(splitter);
  fileList_->setObjectName(QStringLiteral("File1"));
  fileList_->setUniformItemSizes(true);  // thousands of pictures scroll smoothly
  fileList_->setContextMenuPolicy(Qt::CustomContextMenu);
  fileTypeMenu_ = new QMenu(QStringLiteral("Popupmenu"), this);
  fileTypeMenu_->setObjectName(QStringLiteral("UpMenu"));
  // One menu action per file type; the index captured by each action picks the type in
  // ShowFileType.
  for (int i = 0; i < FileTypes().size(); ++i) {
    QAction* a = fileTypeMenu_->addAction(FileTypes()[i].caption);
    a->setObjectName(QStringLiteral("Show_JPEG"));
    a->setProperty("Index", i);
    connect(a, &QAction::triggered, this, [this, i] { ShowFileType(i); });
  }
  connect(fileList_, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The click point arrives in the viewport's coordinates, so it is mapped to the screen from
    // the viewport, not from the list.
    fileTypeMenu_->popup(fileList_->viewport()->mapToGlobal(at));
  });
  // Extra height is shared 3 to 2 between the folder tree and the file list.
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  return splitter;
}

QWidget* MainWindow::BuildMarkOptions() {
  auto* frame = new QGroupBox(QStringLiteral("选项"), this);
  frame->setObjectName(QStringLiteral("Frame3"));
  auto* grid = new QGridLayout(frame);
  struct Row {
    const char* check;
    QCheckBox** box;
    const char* button;
    QString caption;
    QString window;
  };
  // Each row ties a tick box to the settings window its button opens, named as RegisterWindow
  // registers it.
  const Row rows[] = {
      {"BarChk", &barBox_, "Command8", QStringLiteral("广告条设置(&C)"), QStringLiteral("FrmBars")},
      {"TLChk", &textLogoBox_, "Command5", QStringLiteral("文字LOGO设置(T)"),
       QStringLiteral("FrmTxtLogo")},
      {"ILChk", &imageLogoBox_, "Command4", QStringLiteral("图片LOGO设置(&P)"),
       QStringLiteral("FrmImgLogo")},
      {"IWMChk", &imageWatermarkBox_, "Command6", QStringLiteral("图片水印设置(&W)"),
       QStringLiteral("FrmImgWM")},
      {"TWMChk", &textWatermarkBox_, "Command7", QStringLiteral("文字水印设置(&M)"),
       QStringLiteral("FrmTxtWM")},
  };
  int r = 0;
  for (const Row& row : rows) {
    *row.box = Named<QCheckBox>(row.check, QString(), frame);
    // A tick the user changes is stored at once; the ticks set by a settings window's OK or by
    // a preset are stored with what they go with.
    connect(*row.box, &QCheckBox::clicked, this, &MainWindow::StoreSettings);
    auto* button = Named<QPushButton>(row.button, row.caption, frame);
    // The button stays disabled until a window of this name is registered.
    OpensWindow(button, row.window);
    grid->addWidget(*row.box, r, 0);
    grid->addWidget(button, r, 1);
    ++r;
  }
  return frame;
}

QWidget* MainWindow::BuildOutputOptions() {
  auto* frame = new QGroupBox(QStringLiteral("输出选项"), this);
  frame->setObjectName(QStringLiteral("Frame4"));
  auto* layout = new QVBoxLayout(frame);

  auto* place = new QGroupBox(QStringLiteral("保存位置"), frame);
  place->setObjectName(QStringLiteral("Frame6"));
  auto* placeLayout = new QVBoxLayout(place);
  const QString placeCaptions[2] = {QStringLiteral("覆盖原文件(&F)"),
                                    QStringLiteral("temp目录下(&T)")};
  for (int i = 0; i < 2; ++i) {
    placeButtons_[i] = Indexed<QRadioButton>("Option3", i, placeCaptions[i], place);
    placeLayout->addWidget(placeButtons_[i]);
    // clicked fires only for the user, so SetOutputPlace is not called by setChecked; that is why
    // Load calls SetOutputPlace itself.
    connect(placeButtons_[i], &QRadioButton::clicked, this, [this, i] { SetOutputPlace(i); });
  }
  // The temp folder is the default until Load applies the saved place.
  placeButtons_[1]->setChecked(true);

  auto* format = new QGroupBox(QStringLiteral("输出格式"), frame);
  format->setObjectName(QStringLiteral("Frame5"));
  auto* formatLayout = new QVBoxLayout(format);
  jpegButton_ = new QRadioButton(QStringLiteral("JPEG格式"), format);
  jpegButton_->setObjectName(QStringLiteral("Option1"));
  bmpButton_ = new QRadioButton(QStringLiteral("BMP格式"), format);
  bmpButton_->setObjectName(QStringLiteral("Option2"));
  jpegButton_->setChecked(true);
  formatLayout->addWidget(jpegButton_);
  formatLayout->addWidget(bmpButton_);
  // toggled fires both when BMP is turned on and when it is turned off, so any change of format
  // saves the choices; the JPEG button needs no connection of its own.
  connect(bmpButton_, &QRadioButton::toggled, this, &MainWindow::SaveChoices);

  layout->addWidget(place);
  layout->addWidget(format);
  return frame;
}

QWidget* MainWindow::BuildLabelPanel() {
  auto* frame = new QGroupBox(QStringLiteral("标签选项"), this);
  frame->setObjectName(QStringLiteral("Frame2"));
  auto* grid = new QGridLayout(frame);
  labelList_ = new QListWidget(frame);
  labelList_->setObjectName(QStringLiteral("List1"));
  labelNameBox_ = new QLineEdit(frame);
  labelNameBox_->setObjectName(QStringLiteral("Txt1"));
  labelValueBox_ = new QLineEdit(frame);
  labelValueBox_->setObjectName(QStringLiteral("Txt2"));
  auto* add = SmallButton("CmdLAdd", QStringLiteral("+"), QStringLiteral("添加标签"), frame);
  auto* del = SmallButton("CmdLDel", QStringLiteral("-"), QStringLiteral("删除标签"), frame);
  auto* next = SmallButton("CmdLNext", QStringLiteral("↓"), QStringLiteral("下一个"), frame);
  auto* pre = SmallButton("CmdLPre", QStringLiteral("↑"), QStringLiteral("上一个"), frame);
  customLabelsBox_ = Named<QCheckBox>("LabelChk", QStringLiteral("使用自定义标签(&L)"), frame);
  exifLabelsBox_ = Named<QCheckBox>("EXIFChk", QStringLiteral("使用EXIF标签(&E)"), frame);
  customLabelsBox_->setChecked(true);
  exifLabelsBox_->setChecked(true);
  auto* exifHelp = Named<QPushButton>("Command10", QStringLiteral("EXIF标签说明"), frame);

  grid->addWidget(labelList_, 0, 0, 4, 1);
  grid->addWidget(new QLabel(QStringLiteral("标签"), frame), 0, 1);
  grid->addWidget(labelNameBox_, 0, 2, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("内容"), frame), 1, 1);
  grid->addWidget(labelValueBox_, 1, 2, 1, 4);
  grid->addWidget(add, 2, 2);
  grid->addWidget(del, 2, 3);
  grid->addWidget(next, 2, 4);
  grid->addWidget(pre, 2, 5);
  grid->addWidget(exifHelp, 3, 2, 1, 4);
  grid->addWidget(customLabelsBox_, 4, 0, 1, 6);
  grid->addWidget(exifLabelsBox_, 5, 0, 1, 6);

  // Only a click selects a label in the panel; moving the current row from code or with the
  // keyboard does not.
  connect(labelList_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { labels_.SelectLabel(labelList_->row(item)); });
  // textEdited fires only for typing, not for setText in ShowLabelPanel, so showing a label does
  // not write it back into the panel.
  connect(labelNameBox_, &QLineEdit::textEdited, &labels_, &LabelPanel::SetTag);
  connect(labelValueBox_, &QLineEdit::textEdited, &labels_, &LabelPanel::SetValue);
  connect(add, &QToolButton::clicked, &labels_, &LabelPanel::AddLabel);
  connect(del, &QToolButton::clicked, &labels_, &LabelPanel::DeleteLabel);
  connect(next, &QToolButton::clicked, &labels_, &LabelPanel::NextLabel);
  connect(pre, &QToolButton::clicked, &labels_, &LabelPanel::PreviousLabel);
  connect(exifHelp, &QPushButton::clicked, &labels_, &LabelPanel::ShowExifLabelHelp);
  // Every change in the panel redraws the list and both boxes from the panel's state.
  connect(&labels_, &LabelPanel::Changed, this, &MainWindow::ShowLabelPanel);
  return frame;
}

QWidget* MainWindow::BuildLogoArea() {
  auto* frame = new QGroupBox(QStringLiteral("图片LOGO"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  auto* layout = new QVBoxLayout(frame);
  auto* logoArea = new QFrame(frame);
  logoArea->setObjectName(QStringLiteral("Picbox1"));
  // The area has a fixed size and no layout, so a larger mark holder image is clipped to it.
  logoArea->setFixedSize(kLogoAreaWidth, kLogoAreaHeight);
  markHolderView_ = new QLabel(logoArea);
  markHolderView_->setObjectName(QStringLiteral("PicLogo"));
  markHolderView_->move(0, 0);
  layout->addWidget(logoArea);
  return frame;
}

// An empty QKeySequence leaves the entry without a shortcut.
QAction* MainWindow::AddMenuEntry(QMenu* menu, const char* name, const QString& caption,
                                  const QKeySequence& key) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(QLatin1String(name));
  a->setShortcut(key);
  return a;
}

void MainWindow::BuildMenus() {
  fileMenu_ = menuBar()->addMenu(QStringLiteral("文件(&F)"));
  fileMenu_->setObjectName(QStringLiteral("Mnu_File"));
  connect(AddMenuEntry(fileMenu_, "Mnu_SavePreset", QStringLiteral("保存标记方案(&S)…"),
                       QKeySequence()),
          &QAction::triggered, this, &MainWindow::SavePreset);
  connect(AddMenuEntry(fileMenu_, "Mnu_LoadPreset", QStringLiteral("载入标记方案(&O)…"),
                       QKeySequence()),
          &QAction::triggered, this, &MainWindow::LoadPreset);
  fileMenu_->addSeparator();
  // The shortcut is F4 on its own, with no modifier.
  connect(AddMenuEntry(fileMenu_, "Mnu_Exit", QStringLiteral("退出(F4)"), Qt::Key_F4),
          &QAction::triggered, this, &MainWindow::EndProgram);

  struct Entry {
    const char* name;
    QString caption;
    QKeySequence key;
    QString window;
  };
  // These entries only open named child windows. OpensWindow binds each one and keeps it disabled
  // until its window is registered.
  auto addWindowEntries = [this](QMenu* menu, std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) {
      OpensWindow(AddMenuEntry(menu, e.name, e.caption, e.key), e.window);
    }
  };

  QMenu* tools = menuBar()->addMenu(QStringLiteral("工具(&T)"));
  tools->setObjectName(QStringLiteral("Mnu_Tool"));
  addWindowEntries(
      tools, {
                 {"Mnu_NameChanged", QStringLiteral("文件批量更名(&N)..."),
                  QKeySequence(Qt::CTRL | Qt::Key_N), QStringLiteral("FormNameChanged")},
                 {"Mnu_ReSize", QStringLiteral("图片尺寸批量修改(&R)..."),
                  QKeySequence(Qt::CTRL | Qt::Key_R), QStringLiteral("FrmResize")},
                 {"Mnu_EXIF", QStringLiteral("EXIF信息查看器(&I)..."),
                  QKeySequence(Qt::CTRL | Qt::Key_I), QStringLiteral("FrmExif")},
                 {"Mnu_JPEGBatch", QStringLiteral("JPEG批量压缩(&B)..."),
                  QKeySequence(Qt::CTRL | Qt::Key_B), QStringLiteral("FrmJPEG")},
                 {"Mnu_t2p", QStringLiteral("Duv2Ivu(&X)..."), QKeySequence(Qt::CTRL | Qt::Key_X),
                  QStringLiteral("Form1")},
             });

  QMenu* setup = menuBar()->addMenu(QStringLiteral("设置(&S)"));
  setup->setObjectName(QStringLiteral("Mnu_Setup"));
  addWindowEntries(setup, {
                              {"Mnu_PicLogo", QStringLiteral("图片LOGO设置(&P)..."),
                               QKeySequence(Qt::CTRL | Qt::Key_P), QStringLiteral("FrmImgLogo")},
                              {"Mnu_TxtLogo", QStringLiteral("文字LOGO设置(&T)..."),
                               QKeySequence(Qt::CTRL | Qt::Key_T), QStringLiteral("FrmTxtLogo")},
                              {"Mnu_PicWM", QStringLiteral("图片水印设置(&W)..."),
                               QKeySequence(Qt::CTRL | Qt::Key_W), QStringLiteral("FrmImgWM")},
                              {"Mnu_TxtWM", QStringLiteral("文字水印设置(&M)..."),
                               QKeySequence(Qt::CTRL | Qt::Key_M), QStringLiteral("FrmTxtWM")},
                              {"Mnu_PicBar", QStringLiteral("图象条设置(&C)"),
                               QKeySequence(Qt::CTRL | Qt::Key_C), QStringLiteral("FrmBars")},
                          });
  setup->addSeparator();
  // The JPEG options go through the same child-window path as the settings windows, under the name
  // "DlgOption".
  addWindowEntries(setup, {{"Mnu_JPEG", QStringLiteral("JPEG输出设置(&J)"),
                            QKeySequence(Qt::CTRL | Qt::Key_J), QStringLiteral("DlgOption")}});

  QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
  help->setObjectName(QStringLiteral("Mnu_Hell"));
  connect(AddMenuEntry(help, "Mnu_Help", QStringLiteral("帮助(&F1)"), Qt::Key_F1),
          &QAction::triggered, this, [this] {
            // When no help page is found, the entry does nothing.
            const QString page = FindHelpPage(QCoreApplication::applicationDirPath());
            if (!page.isEmpty()) services_.desktop.Open(QUrl::fromLocalFile(page));
          });
  help->addSeparator();
  connect(AddMenuEntry(help, "Mnu_HomePage", QStringLiteral("软件主页(&H)"),
                       QKeySequence(Qt::CTRL | Qt::Key_H)),
          &QAction::triggered, this, [this] { services_.desktop.Open(HomePageUrl()); });
  connect(AddMenuEntry(help, "Mnu_BBS", QStringLiteral("软件论坛(&S)"),
                       QKeySequence(Qt::CTRL | Qt::Key_S)),
          &QAction::triggered, this, [this] { services_.desktop.Open(ForumUrl()); });
  addWindowEntries(help, {{"Mnu_About", QStringLiteral("关于Ostrelay(&A)"),
                           QKeySequence(Qt::CTRL | Qt::Key_A), QStringLiteral("FrmAbout")}});
}

void MainWindow::Load() {
  // loading_ stops the setters called below (SetOutputPlace, the format button's toggled,
  // SetFilePath) from saving a half-restored state back to the settings file.
  loading_ = true;
  const QString settingsFile = run_.SettingsPath();
  // What the last session left: the marks and their ticks, and the window's own choices.
  LoadMarkSettings(services_.settings, settingsFile);
  const WindowChoices choices = LoadWindowChoices(settingsFile);
  // An unknown saved type key falls back to the first file type.
  const FileType& type = FileTypes()[FileTypeIndex(choices.fileType)];
  currentFileType_ = type.key;
  filePattern_ = type.pattern;
  CreateFolder(WorkFolder());
  ApplySkin(this);
  run_.SetDefaultLogo(DefaultLogo());
  // SetOutputPlace sets the field, but setChecked emits no clicked, so the button is set
  // separately. Any place other than 0 shows the temp folder button.
  SetOutputPlace(choices.outputPlace);
  placeButtons_[choices.outputPlace == 0 ? 0 : 1]->setChecked(true);
  (choices.format == OutputFormat::Bmp ? bmpButton_ : jpegButton_)->setChecked(true);
  jpegFlags_ = choices.jpegFlags;
  keepMetadata_ = choices.keepMetadata;
  ShowMarkHolder();
  ShowTicks();
  CreateFolder(LabelFolder());
  labels_.RefreshLabelList();
  // Runs while loading_ is still set, so opening the start folder does not save it back as a
  // choice.
  SelectFolder(StartFolder(settingsFile, choices.folder));
  loading_ = false;
}

void MainWindow::ShowTicks() {
  // The ticks come from the settings' signs, not from the saved window choices.
  const MarkChecks ticks = ChecksFromSigns(services_.settings);
  const std::pair<QCheckBox*, bool> boxes[] = {{barBox_, ticks.bar},
                                               {imageLogoBox_, ticks.imageLogo},
                                               {textLogoBox_, ticks.textLogo},
                                               {textWatermarkBox_, ticks.textWatermark},
                                               {imageWatermarkBox_, ticks.imageWatermark}};
  // setChecked emits toggled, not clicked, so showing the ticks does not store them again.
  for (const auto& [box, ticked] : boxes) box->setChecked(ticked);
}

void MainWindow::SaveChoices() {
  // Nothing is saved during Load, and Load does not save when it ends either.
  if (loading_) return;
  WindowChoices c;
  c.outputPlace = outputPlace_;
  c.format = bmpButton_->isChecked() ? OutputFormat::Bmp : OutputFormat::Jpeg;
  c.fileType = currentFileType_;
  c.jpegFlags = jpegFlags_;
  c.keepMetadata = keepMetadata_;
  // The folder listed now, so the next start opens on it through StartFolder.
  c.folder = filePath_;
  SaveWindowChoices(c, run_.SettingsPath());
}

void MainWindow::SetJPEGFlags(int32_t flags) {
  jpegFlags_ = flags;
  SaveChoices();
}

void MainWindow::SetKeepMetadata(bool keep) {
  keepMetadata_ = keep;
  SaveChoices();
}

void MainWindow::StoreSettings() {
  // The ticks stored are the ones on screen now, read through CurrentRunInputs.
  StoreMarkSettings(services_.settings, CurrentRunInputs().checks, run_.SettingsPath());
}

void MainWindow::MarkStored(MarkKind mark) {
  // In the order of MarkKind.
  static constexpr bool MarkChecks::*kHeld[] = {&MarkChecks::bar, &MarkChecks::textLogo,
                                                &MarkChecks::imageLogo, &MarkChecks::imageWatermark,
                                                &MarkChecks::textWatermark};
  // The value of `mark` indexes kHeld, whose member pointer names the flag of `held` to set. The
  // settings are then stored together with the ticks on screen.
  services_.settings.held.*kHeld[static_cast<int>(mark)] = true;
  StoreSettings();
}

void MainWindow::SavePreset() {
  const std::optional<QString> path =
      services_.dialogs.SaveFile(QStringLiteral("保存标记方案"), PresetFilter(), filePath_);
  // A cancelled dialog (no value) or an empty name saves nothing.
  if (!path || path->isEmpty()) return;
  // The preset takes the ticks on screen together with the mark settings.
  if (!SaveMarkPreset(services_.settings, CurrentRunInputs().checks, *path))
    services_.dialogs.Message(
        QStringLiteral("无法保存标记方案：") + QDir::toNativeSeparators(*path), ApplicationTitle(),
        MessageIcon::Warning);
}

void MainWindow::LoadPreset() {
  const std::optional<QString> path =
      services_.dialogs.OpenFile(QStringLiteral("载入标记方案"), PresetFilter(), filePath_);
  if (!path || path->isEmpty()) return;
  MarkSettings preset;
  // Loaded into a local object first, so a file that cannot be read leaves the current settings
  // untouched.
  if (!LoadMarkSettings(preset, *path)) {
    services_.dialogs.Message(
        QStringLiteral("无法读取标记方案：") + QDir::toNativeSeparators(*path), ApplicationTitle(),
        MessageIcon::Warning);
    return;
  }
  // The settings windows open on what was loaded; the settings file keeps it.
  children_.CloseGroup(QStringLiteral("settings"));
  // The settings are replaced only after the open settings windows are closed, so none of them
  // goes on showing the old values.
  services_.settings = preset;
  ShowTicks();
  StoreSettings();
  // Missing pictures do not undo the load: the user is told which ones could not be found, checked
  // against the preset's own ticks.
  const QStringList missing = MissingMarkPictures(preset, ChecksFromSigns(preset));
  if (!missing.isEmpty()) {
    QStringList shown;
    for (const QString& picture : missing) shown << QDir::toNativeSeparators(picture);
    services_.dialogs.Message(
        QStringLiteral("标记方案已载入，但找不到以下标记图片：\n") + shown.join(QLatin1Char('\n')),
        ApplicationTitle(), MessageIcon::Warning);
  }
}

QString MainWindow::SelectedPicture() const {
  const QListWidgetItem* item = fileList_->currentItem();
  // A current item that is not selected, for instance after a click that deselected it, counts as
  // no picture.
  if (!item || !item->isSelected() || filePath_.isEmpty()) return QString();
  return QDir(filePath_).filePath(item->text());
}

void MainWindow::Preview() {
  // No preview while a batch runs.
  if (IsRunning()) return;
  QString path = SelectedPicture();
  // With nothing selected, the first listed picture is previewed.
  if (path.isEmpty() && fileList_->count() > 0)
    path = QDir(filePath_).filePath(fileList_->item(0)->text());
  if (path.isEmpty()) {
    services_.dialogs.Message(QStringLiteral("没有可以预览的图片，请先选择图片所在的文件夹"),
                              ApplicationTitle());
    return;
  }
  RunInputs in = CurrentRunInputs();
  // Nothing is shown when a ticked mark cannot be drawn; MarksCanBeDrawn has already told the
  // user.
  if (!MarksCanBeDrawn(in.checks)) return;
  // Custom labels are taken from the panel only when they are switched on.
  if (in.labels.custom) in.customLabels = TakeCustomLabels(labels_);
  const MarkEngine::Marked marked = run_.MarkInMemory(in, path);
  if (marked.picture.isNull()) {
    services_.dialogs.Message(QStringLiteral("无法读取图片：") + QDir::toNativeSeparators(path),
                              ApplicationTitle(), MessageIcon::Warning);
    return;
  }
  // Each refusal gets its own message box, shown before the preview.
  for (const QString& refusal : marked.refusals)
    services_.dialogs.Message(refusal, ApplicationTitle());
  // Made once, with this window as parent, and reused for every later preview.
  if (!preview_) preview_ = new PreviewWindow(this);
  preview_->ShowPicture(marked.picture, QFileInfo(path).fileName());
  preview_->show();
  preview_->raise();
}

QCheckBox* MainWindow::MarkBox(MarkKind mark) const {
  switch (mark) {
    case MarkKind::Bar:
      return barBox_;
    case MarkKind::TextLogo:
      return textLogoBox_;
    case MarkKind::ImageLogo:
      return imageLogoBox_;
    case MarkKind::ImageWatermark:
      return imageWatermarkBox_;
    case MarkKind::TextWatermark:
      return textWatermarkBox_;
  }
  // Reached only for a value outside the five enumerators, which then maps to the bar box.
  return barBox_;
}

void MainWindow::SetMarkTicked(MarkKind mark, bool ticked) {
  MarkBox(mark)->setChecked(ticked);
}

bool MainWindow::IsMarkTicked(MarkKind mark) const {
  return MarkBox(mark)->isChecked();
}

void MainWindow::SelectFolder(const QString& path) {
  RevealFolder(*folderTree_, path);
  // Called directly so that the list is filled even when the tree does not change its current
  // index.
  SetFilePath(path);
}

void MainWindow::SetFilePath(const QString& path) {
  // A folder that cannot be listed leaves the list as it was.
  const QFileInfo info(path);
  // An unreadable folder is refused too, so filePath_ only ever names a folder that passed these
  // checks when it was set.
  if (path.isEmpty() || !info.isDir() || !info.isReadable()) return;
  filePath_ = info.absoluteFilePath();
  RefreshFileList();
  SaveChoices();
}

void MainWindow::RefreshFileList() {
  const QStringList names = ListFiles(filePath_, filePattern_);
  // Updates are switched off while the names are added, so a large folder repaints once.
  fileList_->setUpdatesEnabled(false);
  fileList_->clear();
  fileList_->addItems(names);
  fileList_->setUpdatesEnabled(true);
}

QStringList MainWindow::FileNames() const {
  return ListTexts(*fileList_);
}

void MainWindow::ShowFileType(int index) {
  // An index outside the file types is ignored.
  if (index < 0 || index >= FileTypes().size()) return;
  filePattern_ = FileTypes()[index].pattern;
  currentFileType_ = FileTypes()[index].key;
  RefreshFileList();
  SaveChoices();
}

void MainWindow::SetOutputPlace(int index) {
  // 0 means over the source files, which RunBatch confirms first; any other value means the temp
  // folder.
  outputPlace_ = static_cast<int16_t>(index);
  SaveChoices();
}

RunInputs MainWindow::CurrentRunInputs() const {
  RunInputs in;
  // The values follow MarkChecks' field order: bar, text logo, image logo, image watermark, text
  // watermark.
  in.checks = {barBox_->isChecked(), textLogoBox_->isChecked(), imageLogoBox_->isChecked(),
               imageWatermarkBox_->isChecked(), textWatermarkBox_->isChecked()};
  // The pictures are the names listed now, under the folder listed.
  in.pictures = {filePath_, FileNames()};
  in.output.format = bmpButton_->isChecked() ? OutputFormat::Bmp : OutputFormat::Jpeg;
  in.output.place = outputPlace_;
  in.output.jpegFlags = jpegFlags_;
  in.output.keepMetadata = keepMetadata_;
  in.labels = {customLabelsBox_->isChecked(), exifLabelsBox_->isChecked()};
  return in;
}

void MainWindow::RunBatch() {
  // A second batch cannot start while one runs.
  if (IsRunning()) return;
  RunInputs in = CurrentRunInputs();
  if (!MarksCanBeDrawn(in.checks)) return;
  // Over the sources the pictures are replaced: asked once, before anything is written.
  if (in.output.place == 0 &&
      services_.dialogs.Message(QStringLiteral("将覆盖原文件，是否继续？"), ApplicationTitle(),
                                MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes)
    return;
  // The label panel belongs to this thread: its labels are read here, once.
  if (in.labels.custom) in.customLabels = TakeCustomLabels(labels_);
  // BeginBatch runs on this thread, only WorkBatch runs on the worker, and EndBatch runs back here
  // in FinishBatch.
  batch_ = run_.BeginBatch(in);
  ShowRunning(true);
  // The lambda uses this window's run_ and batch_, both kept until FinishBatch.
  worker_ = QThread::create([this] { run_.WorkBatch(*batch_); });
  // finished is emitted on the worker thread, so this connection is queued and FinishBatch runs
  // later in this window's event loop.
  connect(worker_, &QThread::finished, this, &MainWindow::FinishBatch);
  worker_->start();
}

bool MainWindow::MarksCanBeDrawn(const MarkChecks& checks) {
  QString problem = CheckMarkSettings(services_.settings, checks);
  // The pictures are checked only once the settings pass, so the user sees one problem at a time.
  if (problem.isEmpty()) problem = CheckMarkPictures(services_.settings, checks);
  if (problem.isEmpty()) return true;
  // Nothing runs: a mark that cannot be drawn would be dropped from every picture unsaid.
  services_.dialogs.Message(problem, ApplicationTitle(), MessageIcon::Warning);
  return false;
}

void MainWindow::StopRun() {
  if (!IsRunning()) return;
  // run_.Stop is the request; the worker is not waited for here. Disabling Stop keeps the request
  // from being made twice.
  run_.Stop();
  stop_->setEnabled(false);
}

void MainWindow::FinishBatch() {
  // Guards against a call after the worker has already been cleared.
  if (!worker_) return;
  // The thread has emitted finished; wait makes sure it has fully returned before deleteLater
  // removes it.
  worker_->wait();
  worker_->deleteLater();
  worker_ = nullptr;
  ShowRunning(false);
  run_.EndBatch(*batch_);
  batch_.reset();
  ShowMarkHolder();
  RefreshFileList();
  Q_EMIT RunFinished();
  // Set by closeEvent when the window was closed during this batch.
  if (closeAfterRun_) EndProgram();
}

void MainWindow::ShowRunning(bool running) {
  batchButton_->setEnabled(!running);
  singleButton_->setEnabled(!running);
  progress_->setVisible(running);
  // A range of 0 to 0 shows the busy indicator until ShowProgress sets a real range.
  progress_->setRange(0, 0);  // busy until the first picture is done
  stop_->setVisible(running);
  stop_->setEnabled(running);
}

void MainWindow::WaitForWorker() {
  // Waits in 20 ms slices and handles events between them, so events queued for this window in the
  // meantime are processed.
  while (worker_ && !worker_->wait(QDeadlineTimer(20)))
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void MainWindow::RunSingle() {
  if (IsRunning()) return;
  const RunInputs in = CurrentRunInputs();
  if (!MarksCanBeDrawn(in.checks)) return;
  // Runs on this thread, so the window does not respond until it returns; the file list is reread
  // afterwards.
  run_.RunSingle(in);
  ShowMarkHolder();
  RefreshFileList();
}

void MainWindow::ShowStatus(const QString& text) {
  // May be called from the worker. Off this window's thread, the call is posted back to the
  // window's thread, and the label is set there.
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(
        this, [this, text] { ShowStatus(text); }, Qt::QueuedConnection);
    return;
  }
  status_->setText(text);
}

void MainWindow::ShowProgress(int finished, int count) {
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(
        this, [this, finished, count] { ShowProgress(finished, count); }, Qt::QueuedConnection);
    return;
  }
  // The real range replaces the busy 0-to-0 range from ShowRunning; for example, finished 3 of
  // count 12 shows 25%.
  progress_->setRange(0, count);
  progress_->setValue(finished);
}

void MainWindow::HideMainWindow() {
  hide();
}

void MainWindow::ShowMainWindow() {
  show();
}

void MainWindow::ShowLabelPanel() {
  const QStringList& entries = labels_.Entries();
  // The list is rebuilt only when its texts differ, so an update with the same entries keeps the
  // list's scroll position.
  if (ListTexts(*labelList_) != entries) {
    labelList_->clear();
    labelList_->addItems(entries);
  }
  // Blocked so that setting the row emits nothing back toward the panel.
  const QSignalBlocker block(labelList_);
  labelList_->setCurrentRow(labels_.SelectedIndex());
  // Text is set only when it differs, so a box the user is typing in keeps its cursor as the panel
  // echoes the same text.
  if (labelNameBox_->text() != labels_.Tag()) labelNameBox_->setText(labels_.Tag());
  if (labelValueBox_->text() != labels_.Value()) labelValueBox_->setText(labels_.Value());
}

void MainWindow::ShowMarkHolder() {
  const QImage& picture = run_.Context().markHolder.Image();
  markHolderView_->setPixmap(QPixmap::fromImage(picture));
  // The label is resized to the picture because it has no layout inside the logo area.
  markHolderView_->resize(picture.size());
}

void MainWindow::OpensWindow(QObject* control, const QString& name) {
  // Several controls may share a name; "FrmBars", for instance, has both a button and a setup menu
  // entry.
  windowControls_.emplace(name, control);
  auto open = [this, name] { OpenChild(name); };
  if (auto* action = qobject_cast<QAction*>(control)) {
    connect(action, &QAction::triggered, this, open);
    // Disabled until RegisterWindow registers the name.
    action->setEnabled(false);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    connect(button, &QAbstractButton::clicked, this, open);
    button->setEnabled(false);
  }
}

void MainWindow::RegisterWindow(const QString& name, const QString& group,
                                ChildWindows::Factory factory) {
  // Registering enables every control bound to this name. A name without any control is only
  // registered.
  children_.Register(name, group, std::move(factory));
  const auto [first, last] = windowControls_.equal_range(name);
  for (auto it = first; it != last; ++it) {
    if (auto* action = qobject_cast<QAction*>(it->second)) action->setEnabled(true);
    if (auto* button = qobject_cast<QAbstractButton*>(it->second)) button->setEnabled(true);
  }
}

void MainWindow::OpenChild(const QString& name) {
  children_.Show(name);
}

void MainWindow::EndProgram() {
  // The children are closed first, then the event loop is told to quit.
  children_.CloseAll();
  QApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (IsRunning()) {
    // The pictures in progress are finished and written first; the program ends after them.
    closeAfterRun_ = true;
    StopRun();
    // Ignoring the event keeps the window open; FinishBatch ends the program once the worker is
    // done.
    event->ignore();
    return;
  }
  EndProgram();
  // EndProgram has asked the application to quit, and accepting lets this window close too.
  event->accept();
}

}  // namespace ostrelay
