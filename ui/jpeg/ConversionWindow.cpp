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
#include "ui/Skin.h"

namespace ostrelay {
namespace {

const QString kPattern = QStringLiteral("*.gif;*.bmp;*.ico");

// File systems of the kernel's own, which hold no pictures of the user's.
bool IsPseudoFileSystem(const QByteArray& type) {
  static const QList<QByteArray> pseudo = {
      "proc",      "sysfs",    "devpts",     "devtmpfs", "tmpfs",       "cgroup",
      "cgroup2",   "pstore",   "bpf",        "tracefs",  "debugfs",     "mqueue",
      "hugetlbfs", "fusectl",  "configfs",   "autofs",   "binfmt_misc", "rpc_pipefs",
      "nsfs",      "efivarfs", "securityfs", "squashfs", "overlay"};
  return pseudo.contains(type);
}

}  // namespace

QStringList ConversionWindow::Drives() {
  QStringList drives{QDir::homePath()};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady() && !IsPseudoFileSystem(volume.fileSystemType()) &&
        !drives.contains(volume.rootPath()))
      drives << volume.rootPath();
  if (!drives.contains(QDir::rootPath())) drives << QDir::rootPath();
  return drives;
}

ConversionWindow::ConversionWindow(int32_t jpegFlags, const QString& folder, Dialogs& dialogs,
                                   RunLog& log, QWidget* parent)
    : QWidget(parent, Qt::Window), jpegFlags_(JpegFlag::kDefault), dialogs_(dialogs), log_(log) {
  setObjectName(QStringLiteral("FrmJPEG"));
  setWindowTitle(QStringLiteral("批量JPEG压缩器"));
  ApplySkin(this);

  drive1_ = new QComboBox(this);
  drive1_->setObjectName(QStringLiteral("Drive1"));
  drive1_->addItems(Drives());
  folders_ = new QFileSystemModel(this);
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  folders_->setRootPath(QDir::rootPath());
  dir1_ = new QTreeView(this);
  dir1_->setObjectName(QStringLiteral("Dir1"));
  dir1_->setModel(folders_);
  for (int column = 1; column < folders_->columnCount(); ++column) dir1_->hideColumn(column);
  dir1_->setHeaderHidden(true);
  file1_ = new QListWidget(this);
  file1_->setObjectName(QStringLiteral("File1"));
  picture1_ = new QLabel(this);
  picture1_->setObjectName(QStringLiteral("Picture1"));
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(picture1_);
  scroll->setMinimumSize(220, 160);

  auto* command1 = new QPushButton(QStringLiteral("批量压缩"), this);
  command1->setObjectName(QStringLiteral("Command1"));
  auto* command2 = new QPushButton(QStringLiteral("单独压缩"), this);
  command2->setObjectName(QStringLiteral("Command2"));
  auto* command3 = new QPushButton(QStringLiteral("关闭"), this);
  command3->setObjectName(QStringLiteral("Command3"));

  auto* layout = new QGridLayout(this);
  layout->addWidget(drive1_, 0, 0);
  layout->addWidget(dir1_, 1, 0);
  layout->addWidget(file1_, 2, 0);
  layout->addWidget(scroll, 0, 1, 3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(command1);
  buttons->addWidget(command2);
  buttons->addWidget(command3);
  layout->addLayout(buttons, 3, 0, 1, 2);

  connect(drive1_, &QComboBox::currentIndexChanged, this, &ConversionWindow::Drive1_Change);
  connect(dir1_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) { SetFolder(folders_->filePath(index)); });
  connect(command1, &QPushButton::clicked, this, &ConversionWindow::Command1_Click);
  connect(command2, &QPushButton::clicked, this, &ConversionWindow::Command2_Click);
  connect(command3, &QPushButton::clicked, this, &QWidget::close);

  // Form_Load: the main window's options word and folder; the drive that holds the folder.
  jpegFlags_ = jpegFlags;
  QString drive;
  for (const QString& d : Drives())
    if ((folder + QLatin1Char('/'))
            .startsWith(d.endsWith(QLatin1Char('/')) ? d : d + QLatin1Char('/')) &&
        d.size() > drive.size())
      drive = d;
  {
    const QSignalBlocker block(drive1_);
    drive1_->setCurrentIndex(std::max(0, drive1_->findText(drive)));
  }
  SetFolder(folder);
  const QModelIndex index = folders_->index(folder);
  if (index.isValid()) dir1_->setCurrentIndex(index);
}

void ConversionWindow::Drive1_Change() {
  const QString drive = drive1_->currentText();
  dir1_->setCurrentIndex(folders_->index(drive));
  SetFolder(drive);
}

void ConversionWindow::SetFolder(const QString& folder) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  folder_ = QFileInfo(folder).absoluteFilePath();
  file1_->clear();
  file1_->addItems(ListFiles(folder_, kPattern));
}

QStringList ConversionWindow::Files() const {
  QStringList names;
  for (int i = 0; i < file1_->count(); ++i) names << file1_->item(i)->text();
  return names;
}

void ConversionWindow::Convert(int row, QSet<QString>* written) {
  if (row < 0 || row >= file1_->count()) return;
  file1_->setCurrentRow(row);
  QImage picture;
  const QString path = folder_ + QLatin1Char('/') + file1_->item(row)->text();
  if (ConvertToJpeg(path, jpegFlags_, dialogs_, log_, &picture, written) ==
      ConversionResult::Unreadable)
    return;  // the box keeps what it showed
  picture1_->setPixmap(QPixmap::fromImage(picture));
  picture1_->adjustSize();
}

void ConversionWindow::Command2_Click() {
  Convert(file1_->currentRow());
}

void ConversionWindow::Command1_Click() {
  // One run over the list: no picture replaces what another one of it converted.
  QSet<QString> written;
  for (int row = 0; row < file1_->count(); ++row) Convert(row, &written);
}

}  // namespace ostrelay
