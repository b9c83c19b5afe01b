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
#include "ui/Skin.h"

namespace ostrelay {

ExifWindow::ExifWindow(const QString& folder, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs) {
  setObjectName(QStringLiteral("FrmExif"));
  setWindowTitle(QStringLiteral("Exif信息查看器"));
  ApplySkin(this);

  file1_ = new QListWidget(this);
  file1_->setObjectName(QStringLiteral("File1"));
  auto* command1 = new QPushButton(QStringLiteral("打开文件夹"), this);
  command1->setObjectName(QStringLiteral("Command1"));
  auto* frame1 = new QGroupBox(QStringLiteral("Exif内容"), this);
  frame1->setObjectName(QStringLiteral("Frame1"));
  text1_ = new QPlainTextEdit(frame1);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setMinimumWidth(260);
  (new QVBoxLayout(frame1))->addWidget(text1_);

  auto* left = new QVBoxLayout;
  left->addWidget(file1_);
  left->addWidget(command1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addWidget(frame1, 1);

  connect(command1, &QPushButton::clicked, this, &ExifWindow::Command1_Click);
  connect(file1_, &QListWidget::currentRowChanged, this, &ExifWindow::File1_Click);
  SetFolder(folder);
}

void ExifWindow::SetFolder(const QString& folder) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  folder_ = QFileInfo(folder).absoluteFilePath();
  const QSignalBlocker block(file1_);
  file1_->clear();
  // "*.JPG" without regard to case: photo.jpg and PHOTO.JPG, not photo.jpeg.
  file1_->addItems(ListFiles(folder_, QStringLiteral("*.JPG")));
}

QStringList ExifWindow::Files() const {
  QStringList names;
  for (int i = 0; i < file1_->count(); ++i) names << file1_->item(i)->text();
  return names;
}

QString ExifWindow::Text() const {
  return text1_->toPlainText();
}

void ExifWindow::Command1_Click() {
  if (const std::optional<QString> folder =
          dialogs_.ChooseFolder(QStringLiteral("请选择存放图片的文件夹："), folder_))
    SetFolder(*folder);
}

void ExifWindow::File1_Click(int row) {
  text1_->clear();
  if (row < 0 || row >= file1_->count()) return;
  // A fresh reader for every file: no value of one picture shows for another.
  text1_->setPlainText(ExifViewerText(folder_ + QLatin1Char('/') + file1_->item(row)->text()));
}

}  // namespace ostrelay
