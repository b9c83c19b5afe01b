/*
 * Shows the EXIF readings of the JPEG files of one folder, one file at a time. The folder comes
 * from the constructor or from the folder dialog through ChooseFolder, and SetFolder refills the
 * name list from it. Choosing a row in the list calls ShowFile, which reads that file and fills
 * the text box. The list is refilled with its signals blocked, so a refill does not call ShowFile,
 * and the box keeps what it showed until another row is chosen.
 */
#include "ui/exif/ExifWindow.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "exif/ExifViewerText.h"
#include "marking/PictureList.h"
#include "ui/ListTexts.h"
#include "ui/Skin.h"

namespace ostrelay {

ExifWindow::ExifWindow(const QString& folder, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs) {
  setObjectName(QStringLiteral("FrmExif"));
  setWindowTitle(QStringLiteral("Exif信息查看器"));
  ApplySkin(this);

  fileList_ = new QListWidget(this);
  fileList_->setObjectName(QStringLiteral("File1"));
  auto* chooseButton = new QPushButton(QStringLiteral("打开文件夹"), this);
  chooseButton->setObjectName(QStringLiteral("Command1"));
  auto* readingsFrame = new QGroupBox(QStringLiteral("Exif内容"), this);
  readingsFrame->setObjectName(QStringLiteral("Frame1"));
  readingsBox_ = new QPlainTextEdit(readingsFrame);
  readingsBox_->setObjectName(QStringLiteral("Text1"));
  readingsBox_->setMinimumWidth(260);
  (new QVBoxLayout(readingsFrame))->addWidget(readingsBox_);

  auto* left = new QVBoxLayout;
  left->addWidget(fileList_);
  left->addWidget(chooseButton);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addWidget(readingsFrame, 1);

  connect(chooseButton, &QPushButton::clicked, this, &ExifWindow::ChooseFolder);
  connect(fileList_, &QListWidget::currentRowChanged, this, &ExifWindow::ShowFile);
  SetFolder(folder);
}

void ExifWindow::SetFolder(const QString& folder) {
  // An empty path, or one that is not an existing folder, leaves the folder and the list
  // unchanged, so a dialog answer that is not a folder changes nothing.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  folder_ = QFileInfo(folder).absoluteFilePath();
  // Blocked so that clearing and refilling emit no currentRowChanged; without it, clear() would
  // call ShowFile with -1 and empty the box.
  const QSignalBlocker block(fileList_);
  fileList_->clear();
  // "*.JPG" without regard to case: photo.jpg and PHOTO.JPG, not photo.jpeg.
  fileList_->addItems(ListFiles(folder_, QStringLiteral("*.JPG")));
}

QStringList ExifWindow::Files() const {
  return ListTexts(*fileList_);
}

QString ExifWindow::Text() const {
  return readingsBox_->toPlainText();
}

void ExifWindow::ChooseFolder() {
  if (const std::optional<QString> folder =
          dialogs_.ChooseFolder(QStringLiteral("请选择存放图片的文件夹："), folder_))
    SetFolder(*folder);
}

void ExifWindow::ShowFile(int row) {
  readingsBox_->clear();
  // Row -1 arrives when the list loses its current item, and the box is then left empty.
  if (row < 0 || row >= fileList_->count()) return;
  // A fresh reader for every file: no value of one picture shows for another.
  readingsBox_->setPlainText(
      ExifViewerText(folder_ + QLatin1Char('/') + fileList_->item(row)->text()));
}

}  // namespace ostrelay
