/*
 * Builds a window that shrinks .jpg pictures of one folder in place, either to a file size in
 * kilobytes or to a width and height in pixels. A FolderFiles member holds the folder box and the
 * file list. The two radio buttons sit in separate frames but are grouped, and they pick the mode
 * and enable the matching boxes. Both resize buttons go through TargetFromBoxes, which turns the
 * boxes into a ResizeTarget or warns, and then through ResizeSelected, which resizes whatever row
 * is current and reports save and shrink failures at once. ResizeAll walks the rows by making each
 * one current in turn, and gathers the too-small and unreadable names for one closing message.
 */
#include "ui/tools/ResizeWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "marking/PictureList.h"
#include "platform/Dialogs.h"
#include "tools/NumericValue.h"
#include "ui/DigitKeys.h"
#include "ui/Named.h"
#include "ui/Skin.h"

namespace ostrelay {

namespace {

// A box value as a whole number within what a picture can be, 0 when it is not a positive one.
int64_t WholeValue(const QString& text) {
  // Worked values: "2.7" gives 2, and "0.5" or anything else below 1 gives 0. A NaN also fails the
  // test below, because every comparison with it is false. Values past 1e9 are held at 1e9, which
  // still fits the int casts of the pixel target.
  const double v = NumericValue(text);
  if (!(v >= 1)) return 0;
  return static_cast<int64_t>(std::min(std::floor(v), 1e9));
}

}  // namespace

ResizeWindow::ResizeWindow(int32_t jpegFlags, const QString& folder, Dialogs& dialogs,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), jpegFlags_(jpegFlags) {
  setObjectName(QStringLiteral("FrmResize"));
  setWindowTitle(QStringLiteral("图片批量修改尺寸"));
  auto* layout = new QGridLayout(this);

  auto* chooseButton = Named<QPushButton>("Command1", QStringLiteral("打开文件夹"), this);
  // Lists only files matching *.jpg, and is given the window as its parent.
  folders_.emplace(QStringLiteral("*.jpg"), this);
  layout->addWidget(chooseButton, 0, 0);
  layout->addWidget(folders_->Box(), 0, 1);
  layout->addWidget(folders_->List(), 1, 0, 4, 2);

  // This is what the digit filters run when a key they refuse is typed: a message that only digits
  // are taken.
  auto refuse = [this] { dialogs_.Message(ResizeText::DigitsOnly(), ApplicationTitle()); };

  auto* sizeFrame = new QGroupBox(this);
  sizeFrame->setObjectName(QStringLiteral("Frame1"));
  auto* sizeLayout = new QHBoxLayout(sizeFrame);
  fileSizeButton_ = new QRadioButton(QStringLiteral("固定大小"), sizeFrame);
  fileSizeButton_->setObjectName(QStringLiteral("Option1"));
  kilobytesBox_ = new QLineEdit(sizeFrame);
  kilobytesBox_->setObjectName(QStringLiteral("Text1"));
  new DigitKeys(kilobytesBox_, refuse);
  sizeLayout->addWidget(fileSizeButton_);
  sizeLayout->addWidget(kilobytesBox_);
  sizeLayout->addWidget(Named<QLabel>("Label1", QStringLiteral("K"), sizeFrame));

  auto* pixelsFrame = new QGroupBox(this);
  pixelsFrame->setObjectName(QStringLiteral("Frame2"));
  auto* pixelsLayout = new QGridLayout(pixelsFrame);
  pixelsButton_ = new QRadioButton(QStringLiteral("固定尺寸"), pixelsFrame);
  pixelsButton_->setObjectName(QStringLiteral("Option2"));
  widthBox_ = new QLineEdit(pixelsFrame);
  widthBox_->setObjectName(QStringLiteral("Text2"));
  heightBox_ = new QLineEdit(pixelsFrame);
  heightBox_->setObjectName(QStringLiteral("Text3"));
  new DigitKeys(widthBox_, refuse);
  new DigitKeys(heightBox_, refuse);
  pixelsLayout->addWidget(pixelsButton_, 0, 0, 1, 3);
  pixelsLayout->addWidget(Named<QLabel>("Label2", QStringLiteral("X"), pixelsFrame), 1, 0);
  pixelsLayout->addWidget(widthBox_, 1, 1);
  QLabel* widthUnit = Named<QLabel>("Label4", QStringLiteral("像素"), pixelsFrame);
  widthUnit->setProperty("Index", 0);
  pixelsLayout->addWidget(widthUnit, 1, 2);
  pixelsLayout->addWidget(Named<QLabel>("Label3", QStringLiteral("Y"), pixelsFrame), 2, 0);
  pixelsLayout->addWidget(heightBox_, 2, 1);
  QLabel* heightUnit = Named<QLabel>("Label4", QStringLiteral("像素"), pixelsFrame);
  heightUnit->setProperty("Index", 1);
  pixelsLayout->addWidget(heightUnit, 2, 2);

  // The two option buttons sit in different frames but choose one mode.
  auto* modes = new QButtonGroup(this);
  modes->addButton(fileSizeButton_);
  modes->addButton(pixelsButton_);
  // Starts in file-size mode. The pixel boxes are disabled by hand because setChecked does not
  // emit clicked, so it does not run UseFileSize.
  fileSizeButton_->setChecked(true);
  widthBox_->setEnabled(false);
  heightBox_->setEnabled(false);

  auto* oneButton = Named<QPushButton>("Command3", QStringLiteral("单一文件"), this);
  auto* allButton = Named<QPushButton>("Command2", QStringLiteral("批量处理"), this);
  auto* cancelButton = Named<QPushButton>("Command4", QStringLiteral("取消"), this);
  layout->addWidget(sizeFrame, 0, 2, 1, 2);
  layout->addWidget(pixelsFrame, 1, 2, 1, 2);
  layout->addWidget(oneButton, 2, 2);
  layout->addWidget(allButton, 2, 3);
  layout->addWidget(cancelButton, 3, 3);

  connect(chooseButton, &QPushButton::clicked, this, &ResizeWindow::ChooseFolder);
  connect(folders_->Box(), &QComboBox::activated, this, &ResizeWindow::ShowChosenFolder);
  connect(fileSizeButton_, &QRadioButton::clicked, this, &ResizeWindow::UseFileSize);
  connect(pixelsButton_, &QRadioButton::clicked, this, &ResizeWindow::UsePixels);
  connect(oneButton, &QPushButton::clicked, this, &ResizeWindow::ResizeOne);
  connect(allButton, &QPushButton::clicked, this, &ResizeWindow::ResizeAll);
  connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
  // Runs after every widget and connection exists, so the skin reaches them all and the starting
  // folder fills the list.
  Load(folder);
}

void ResizeWindow::Load(const QString& folder) {
  ApplySkin(this);
  // The list starts at the main window's folder, the one the user is working in.
  if (!folder.isEmpty()) {
    folders_->Remember(folder);
    folders_->Show(folder);
  }
}

void ResizeWindow::ChooseFolder() {
  folders_->Choose(dialogs_, ResizeText::FolderPrompt());
}

void ResizeWindow::ShowChosenFolder() {
  // An empty box leaves the list as it was.
  const QString folder = folders_->Box()->currentText();
  if (!folder.isEmpty()) folders_->Show(folder);
}

void ResizeWindow::UseFileSize() {
  widthBox_->setEnabled(false);
  heightBox_->setEnabled(false);
  kilobytesBox_->setEnabled(true);
}

void ResizeWindow::UsePixels() {
  kilobytesBox_->setEnabled(false);
  widthBox_->setEnabled(true);
  heightBox_->setEnabled(true);
}

// A default ResizeTarget stands for the file-size mode. Only the pixel branch sets a mode, and the
// message chosen below relies on the same default. A zero from WholeValue goes on to IsUsable,
// which decides whether the target can be used.
std::optional<ResizeTarget> ResizeWindow::TargetFromBoxes() {
  ResizeTarget target;
  if (fileSizeButton_->isChecked()) {
    target.kilobytes = WholeValue(kilobytesBox_->text());
  } else {
    target.mode = ResizeMode::Pixels;
    target.width = static_cast<int>(WholeValue(widthBox_->text()));
    target.height = static_cast<int>(WholeValue(heightBox_->text()));
  }
  if (target.IsUsable()) return target;
  dialogs_.Message(target.mode == ResizeMode::FileSize ? ResizeText::NoTargetSize()
                                                       : ResizeText::NoTargetPixels(),
                   ApplicationTitle(), MessageIcon::Warning);
  return std::nullopt;
}

// Reads the current row, so the caller must make sure one exists: ResizeOne checks for it and
// ResizeAll sets it. Save and shrink failures are told at once; TooSmall and Unreadable are only
// returned, for ResizeAll to gather.
ResizeOutcome ResizeWindow::ResizeSelected(const ResizeTarget& target) {
  const QString name = folders_->List()->currentItem()->text();
  const ResizeResult r = ResizePicture(folders_->Folder() + QLatin1Char('/') + name, target,
                                       jpegFlags_, keepMetadata_);
  Dialogs& dialogs = dialogs_;
  if (r.outcome == ResizeOutcome::SaveFailed)
    dialogs.Message(ResizeText::SaveFailed(), ApplicationTitle(), MessageIcon::Error);
  else if (r.outcome == ResizeOutcome::CannotShrink)
    dialogs.Message(ResizeText::CannotShrink(name, target.kilobytes), ApplicationTitle(),
                    MessageIcon::Warning);
  return r.outcome;
}

void ResizeWindow::ResizeOne() {
  if (!folders_->List()->currentItem()) {
    dialogs_.Message(ResizeText::NoFileSelected(), ApplicationTitle());
    return;
  }
  if (const std::optional<ResizeTarget> target = TargetFromBoxes()) ResizeSelected(*target);
}

void ResizeWindow::ResizeAll() {
  // An empty folder needs no target: the batch just ends.
  std::optional<ResizeTarget> target;
  // The assignment inside the condition asks for a target only when there is a file. With zero
  // rows the loop below never runs, so the empty optional is never dereferenced.
  if (folders_->List()->count() > 0 && !(target = TargetFromBoxes())) return;
  QStringList tooSmall, unreadable;
  for (int i = 0; i < folders_->List()->count(); ++i) {
    // Making row i current is how ResizeSelected learns which file to work on.
    folders_->List()->setCurrentRow(i);
    const ResizeOutcome outcome = ResizeSelected(*target);
    if (outcome == ResizeOutcome::TooSmall) tooSmall << folders_->List()->item(i)->text();
    if (outcome == ResizeOutcome::Unreadable) unreadable << folders_->List()->item(i)->text();
  }
  // One closing message lists the names gathered, even when both lists are empty.
  dialogs_.Message(ResizeText::Closing(tooSmall, unreadable), ResizeText::DoneTitle());
}

}  // namespace ostrelay
