#include "ui/tools/RenameWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QToolButton>

#include "marking/PictureList.h"
#include "marking/RunLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "tools/BatchRename.h"
#include "ui/Skin.h"

namespace ostrelay {
namespace {

// The file list pattern that goes with the main window's file type.
QString PatternOf(const QString& fileType) {
  for (const FileType& t : FileTypes())
    if (t.key == fileType) return t.pattern;
  return FileTypes()[0].pattern;
}

}  // namespace

RenameWindow::RenameWindow(const QString& fileType, const QString& folder, Dialogs& dialogs,
                           RunLog& runLog, const Clock& clock, std::function<void()> filesRenamed,
                           QWidget* parent)
    : QWidget(parent, Qt::Window),
      dialogs_(dialogs),
      runLog_(runLog),
      clock_(clock),
      filesRenamed_(std::move(filesRenamed)) {
  fileType_ = fileType;
  setObjectName(QStringLiteral("FormNameChanged"));
  auto* layout = new QGridLayout(this);

  auto* label1 = new QLabel(QStringLiteral("文件前缀"), this);
  label1->setObjectName(QStringLiteral("Label1"));
  text1_ = new QLineEdit(this);
  text1_->setObjectName(QStringLiteral("Text1"));
  check1_ = new QCheckBox(QStringLiteral("文件类型做前缀"), this);
  check1_->setObjectName(QStringLiteral("Check1"));
  check2_ = new QCheckBox(QStringLiteral("随机字母后缀"), this);
  check2_->setObjectName(QStringLiteral("Check2"));
  check3_ = new QCheckBox(QStringLiteral("保留原文件名"), this);
  check3_->setObjectName(QStringLiteral("Check3"));
  combo1_ = new QComboBox(this);
  combo1_->setObjectName(QStringLiteral("Combo1"));
  combo1_->setEditable(true);
  combo1_->setInsertPolicy(QComboBox::NoInsert);
  combo1_->setMinimumWidth(260);
  auto* image1 = new QToolButton(this);
  image1->setObjectName(QStringLiteral("Image1"));
  image1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  image1->setAutoRaise(true);
  image1->setToolTip(RenameText::FolderPrompt());
  file1_ = new QListWidget(this);
  file1_->setObjectName(QStringLiteral("File1"));
  auto* command1 = new QPushButton(QStringLiteral("批量更名"), this);
  command1->setObjectName(QStringLiteral("Command1"));
  auto* command2 = new QPushButton(QStringLiteral("关闭"), this);
  command2->setObjectName(QStringLiteral("Command2"));
  proBar_ = new QProgressBar(this);
  proBar_->setObjectName(QStringLiteral("ProBar"));
  proBar_->setTextVisible(false);
  statusBar1_ = new QStatusBar(this);
  statusBar1_->setObjectName(QStringLiteral("StatusBar1"));
  statusBar1_->setSizeGripEnabled(false);
  auto* panel1 = new QLabel(statusBar1_);
  panel1->setObjectName(QStringLiteral("Panel1"));
  panel2_ = new QLabel(statusBar1_);
  panel2_->setObjectName(QStringLiteral("Panel2"));
  statusBar1_->addWidget(panel1, 1);
  statusBar1_->addWidget(panel2_);

  layout->addWidget(combo1_, 0, 0);
  layout->addWidget(image1, 0, 1);
  layout->addWidget(file1_, 1, 0, 6, 2);
  layout->addWidget(label1, 0, 2);
  layout->addWidget(text1_, 1, 2);
  layout->addWidget(check1_, 2, 2);
  layout->addWidget(check2_, 3, 2);
  layout->addWidget(check3_, 4, 2);
  layout->addWidget(command1, 5, 2);
  layout->addWidget(command2, 6, 2);
  layout->addWidget(proBar_, 7, 0, 1, 3);
  layout->addWidget(statusBar1_, 8, 0, 1, 3);

  connect(image1, &QToolButton::clicked, this, &RenameWindow::Image1_Click);
  connect(check1_, &QCheckBox::clicked, this, &RenameWindow::Check1_Click);
  connect(combo1_, &QComboBox::activated, this, &RenameWindow::Combo1_Click);
  connect(command1, &QPushButton::clicked, this, &RenameWindow::Command1_Click);
  connect(command2, &QPushButton::clicked, this, &QWidget::close);
  Form_Load(folder);
}

void RenameWindow::Form_Load(const QString& folder) {
  ApplySkin(this);
  // The files listed now are the ones renamed, with the extension of their type.
  pattern_ = PatternOf(fileType_);
  ShowFolder(folder);
  combo1_->clear();
  combo1_->setEditText(folder);
  combo1_->addItem(folder);
  extension_ = pattern_.right(4);
  setWindowTitle(RenameCaption(pattern_));
}

void RenameWindow::ShowFolder(const QString& folder) {
  if (!folder.isEmpty() && !QFileInfo(folder).isDir()) return;
  folder_ = folder;
  file1_->clear();
  if (!folder_.isEmpty()) file1_->addItems(ListFiles(folder_, pattern_));
}

void RenameWindow::Image1_Click() {
  const std::optional<QString> folder = dialogs_.ChooseFolder(RenameText::FolderPrompt(), folder_);
  if (!folder || folder->isEmpty()) return;
  ShowFolder(*folder);
  combo1_->setEditText(*folder);
  combo1_->addItem(*folder);
}

void RenameWindow::Check1_Click() {
  text1_->setText(check1_->isChecked() ? TypePrefix(pattern_) : QString());
}

// The combo holds folders: choosing one shows that folder.
void RenameWindow::Combo1_Click() {
  ShowFolder(combo1_->currentText().trimmed());
}

void RenameWindow::Command1_Click() {
  QStringList names;
  for (int i = 0; i < file1_->count(); ++i) names << file1_->item(i)->text();
  const int count = static_cast<int>(names.size());
  // A progress bar with no range would spin: an empty list shows an empty bar.
  proBar_->setRange(0, std::max(count, 1));
  const QString& fileType = fileType_;
  if (fileType == QLatin1String("allpic")) {
    dialogs_.Message(RenameText::ChooseTypeFirst(), ApplicationTitle());
    return;
  }
  extension_ = fileType;
  RenameOptions options;
  options.prefix = text1_->text();
  options.randomLetters = check2_->isChecked();
  options.keepOldName = check3_->isChecked();
  options.extension = extension_;
  const RenameSummary summary = RenameFiles(folder_, names, options, *QRandomGenerator::global(),
                                            [this](int done, int total) {
                                              file1_->setCurrentRow(done - 1);
                                              proBar_->setValue(done);
                                              panel2_->setText(PercentText(done, total));
                                              // The run does not return to the event loop until it
                                              // ends: paint the progress now.
                                              statusBar1_->repaint();
                                            });
  panel2_->setText(RenameText::Finished());
  runLog_.Prepend(RenameLogLine(clock_.Now(), folder_));
  ShowFolder(folder_);
  if (filesRenamed_) filesRenamed_();
  dialogs_.Message(RenameText::Closing(summary), RenameText::Done());
}

}  // namespace ostrelay
