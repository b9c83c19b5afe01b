/*
 * Converts the GIF, BMP and icon pictures of one folder to JPEG. A drive box, a folder tree and a
 * file list choose the folder and the picture, ConvertToJpeg does the reading and writing, and the
 * label on the right previews the last picture converted. The options word is the one handed to
 * the constructor, so later changes in the main window do not reach an open window. ConvertAll
 * gives one set of written names to every ConvertToJpeg call of its run, while ConvertSelected
 * gives none.
 */
#include "ui/jpeg/ConversionWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStorageInfo>
#include <QTreeView>

#include "jpeg/JpegEncoder.h"
#include "marking/PictureList.h"
#include "tools/JpegConversion.h"
#include "ui/FolderTree.h"
#include "ui/ListTexts.h"
#include "ui/Skin.h"

namespace ostrelay {
namespace {

// Three semicolon-separated patterns handed to ListFiles, so a single listing holds all three
// kinds of picture.
const QString kPattern = QStringLiteral("*.gif;*.bmp;*.ico");

// File systems of the kernel's own, which hold no pictures of the user's.
bool IsPseudoFileSystem(const QByteArray& type) {
  // Matched whole and case-sensitively against QStorageInfo's type name: "tmpfs" is skipped, while
  // a type not in the list, such as "ext4", is offered as a drive.
  static const QList<QByteArray> pseudo = {
      "proc",      "sysfs",    "devpts",     "devtmpfs", "tmpfs",       "cgroup",
      "cgroup2",   "pstore",   "bpf",        "tracefs",  "debugfs",     "mqueue",
      "hugetlbfs", "fusectl",  "configfs",   "autofs",   "binfmt_misc", "rpc_pipefs",
      "nsfs",      "efivarfs", "securityfs", "squashfs", "overlay"};
  return pseudo.contains(type);
}

}  // namespace

QStringList ConversionWindow::Drives() {
  // Home comes first, so it is index 0, the entry the constructor falls back to when no drive
  // holds the folder.
  QStringList drives{QDir::homePath()};
  // Volumes that are not ready or not valid are left out. A root path reported twice, for example
  // when a mount is bound in two places, is listed once.
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady() && !IsPseudoFileSystem(volume.fileSystemType()) &&
        !drives.contains(volume.rootPath()))
      drives << volume.rootPath();
  // The root is added when no volume reported it, so a folder under none of the listed mounts can
  // still match the root as its drive.
  if (!drives.contains(QDir::rootPath())) drives << QDir::rootPath();
  return drives;
}

ConversionWindow::ConversionWindow(int32_t jpegFlags, const QString& folder, Dialogs& dialogs,
                                   RunLog& log, QWidget* parent)
    : QWidget(parent, Qt::Window), jpegFlags_(JpegFlag::kDefault), dialogs_(dialogs), log_(log) {
  setObjectName(QStringLiteral("FrmJPEG"));
  setWindowTitle(QStringLiteral("批量JPEG压缩器"));
  ApplySkin(this);

  driveBox_ = new QComboBox(this);
  driveBox_->setObjectName(QStringLiteral("Drive1"));
  driveBox_->addItems(Drives());
  folderTree_ = NewFolderTree("Dir1", this);
  folders_ = FolderModel(*folderTree_);
  fileList_ = new QListWidget(this);
  fileList_->setObjectName(QStringLiteral("File1"));
  preview_ = new QLabel(this);
  preview_->setObjectName(QStringLiteral("Picture1"));
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(preview_);
  scroll->setMinimumSize(220, 160);

  auto* allButton = new QPushButton(QStringLiteral("批量压缩"), this);
  allButton->setObjectName(QStringLiteral("Command1"));
  auto* oneButton = new QPushButton(QStringLiteral("单独压缩"), this);
  oneButton->setObjectName(QStringLiteral("Command2"));
  auto* closeButton = new QPushButton(QStringLiteral("关闭"), this);
  closeButton->setObjectName(QStringLiteral("Command3"));

  auto* layout = new QGridLayout(this);
  layout->addWidget(driveBox_, 0, 0);
  layout->addWidget(folderTree_, 1, 0);
  layout->addWidget(fileList_, 2, 0);
  layout->addWidget(scroll, 0, 1, 3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(allButton);
  buttons->addWidget(oneButton);
  buttons->addWidget(closeButton);
  layout->addLayout(buttons, 3, 0, 1, 2);

  connect(driveBox_, &QComboBox::currentIndexChanged, this, &ConversionWindow::ShowDrive);
  connect(folderTree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) { SetFolder(folders_->filePath(index)); });
  connect(allButton, &QPushButton::clicked, this, &ConversionWindow::ConvertAll);
  connect(oneButton, &QPushButton::clicked, this, &ConversionWindow::ConvertSelected);
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

  // The main window's options word and folder; the drive that holds the folder.
  jpegFlags_ = jpegFlags;
  QString drive;
  // Picks the longest drive that is a prefix of the folder. For the folder /home/user/pics with
  // the drives /home/user and /, "/home/user/pics/" starts with both "/home/user/" and "/", and
  // the longer /home/user wins. The slash added to both sides keeps /home/username from matching
  // /home/user.
  for (const QString& d : Drives())
    if ((folder + QLatin1Char('/'))
            .startsWith(d.endsWith(QLatin1Char('/')) ? d : d + QLatin1Char('/')) &&
        d.size() > drive.size())
      drive = d;
  {
    // Blocked so that choosing the index does not run ShowDrive, which would replace the folder
    // with the drive's root. findText gives -1 when no drive matched, and std::max turns that into
    // the home entry.
    const QSignalBlocker block(driveBox_);
    driveBox_->setCurrentIndex(std::max(0, driveBox_->findText(drive)));
  }
  // The list is filled here directly, because the model may have no index for the folder yet. When
  // it has one, selecting it in the tree calls SetFolder again through currentChanged, with the
  // same folder.
  SetFolder(folder);
  const QModelIndex index = folders_->index(folder);
  if (index.isValid()) folderTree_->setCurrentIndex(index);
}

void ConversionWindow::ShowDrive() {
  const QString drive = driveBox_->currentText();
  // An invalid index, for a drive the model does not know, yields an empty path through
  // currentChanged, which SetFolder ignores; the direct call below lists the drive in that case.
  folderTree_->setCurrentIndex(folders_->index(drive));
  SetFolder(drive);
}

void ConversionWindow::SetFolder(const QString& folder) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  folder_ = QFileInfo(folder).absoluteFilePath();
  // Clearing drops the current row, but the preview is not touched: it keeps the last converted
  // picture.
  fileList_->clear();
  fileList_->addItems(ListFiles(folder_, kPattern));
}

QStringList ConversionWindow::Files() const {
  return ListTexts(*fileList_);
}

void ConversionWindow::Convert(int row, QSet<QString>* written) {
  if (row < 0 || row >= fileList_->count()) return;
  // The converted row becomes the current one, so after ConvertAll the last picture's row is
  // selected.
  fileList_->setCurrentRow(row);
  QImage picture;
  const QString path = folder_ + QLatin1Char('/') + fileList_->item(row)->text();
  // ConvertToJpeg fills `picture` for the preview. Every result other than Unreadable shows it,
  // whatever else the result reports.
  if (ConvertToJpeg(path, jpegFlags_, dialogs_, log_, &picture, written, keepMetadata_) ==
      ConversionResult::Unreadable)
    return;  // the box keeps what it showed
  preview_->setPixmap(QPixmap::fromImage(picture));
  preview_->adjustSize();
}

void ConversionWindow::ConvertSelected() {
  // currentRow is -1 when nothing is current, and Convert ignores that.
  Convert(fileList_->currentRow());
}

void ConversionWindow::ConvertAll() {
  // One run over the list: no picture replaces what another one of it converted.
  QSet<QString> written;
  // `written` lives for this loop only, so each ConvertAll starts with an empty set and may
  // replace files written by an earlier run.
  for (int row = 0; row < fileList_->count(); ++row) Convert(row, &written);
}

}  // namespace ostrelay
