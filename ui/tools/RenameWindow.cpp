/*
 * Builds the batch rename window for the folder and file type the main window passes in. Its
 * FolderFiles pair lists the folder's files of the type's pattern, and the folder changes through
 * the open button or an entry picked in the box. RenameAll hands the listed names and the prefix
 * and suffix options to RenameFiles and follows its progress callback to move the list selection
 * and the bar. It then logs the run, lists the folder again, tells the main window through
 * filesRenamed_ and shows a summary. The type "allpic" can be listed but is refused for renaming.
 */
#include "ui/tools/RenameWindow.h"

#include <QCheckBox>
#include <QComboBox>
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
#include "ui/ListTexts.h"
#include "ui/Named.h"
#include "ui/Skin.h"

namespace ostrelay {
namespace {

// The file list pattern that goes with the main window's file type.
QString PatternOf(const QString& fileType) {
  // An unknown key falls back to the first entry's pattern.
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
      filesRenamed_(std::move(filesRenamed)),
      fileType_(fileType) {
  setObjectName(QStringLiteral("FormNameChanged"));
  auto* layout = new QGridLayout(this);

  auto* prefixLabel = Named<QLabel>("Label1", QStringLiteral("文件前缀"), this);
  prefixBox_ = Named<QLineEdit>("Text1", this);
  typePrefixBox_ = Named<QCheckBox>("Check1", QStringLiteral("文件类型做前缀"), this);
  randomLettersBox_ = Named<QCheckBox>("Check2", QStringLiteral("随机字母后缀"), this);
  keepNameBox_ = Named<QCheckBox>("Check3", QStringLiteral("保留原文件名"), this);
  // Made here because FolderFiles creates the box and list as children of this window.
  folders_.emplace(PatternOf(fileType), this);
  auto* chooseButton = Named<QToolButton>("Image1", this);
  chooseButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  chooseButton->setAutoRaise(true);
  chooseButton->setToolTip(RenameText::FolderPrompt());
  setTabOrder(chooseButton, folders_->List());  // the button beside the box comes before the list
  auto* renameButton = Named<QPushButton>("Command1", QStringLiteral("批量更名"), this);
  auto* closeButton = Named<QPushButton>("Command2", QStringLiteral("关闭"), this);
  progress_ = Named<QProgressBar>("ProBar", this);
  progress_->setTextVisible(false);
  statusBar_ = Named<QStatusBar>("StatusBar1", this);
  statusBar_->setSizeGripEnabled(false);
  auto* statusText = Named<QLabel>("Panel1", statusBar_);
  progressText_ = Named<QLabel>("Panel2", statusBar_);
  statusBar_->addWidget(statusText, 1);
  statusBar_->addWidget(progressText_);

  layout->addWidget(folders_->Box(), 0, 0);
  layout->addWidget(chooseButton, 0, 1);
  layout->addWidget(folders_->List(), 1, 0, 6, 2);
  layout->addWidget(prefixLabel, 0, 2);
  layout->addWidget(prefixBox_, 1, 2);
  layout->addWidget(typePrefixBox_, 2, 2);
  layout->addWidget(randomLettersBox_, 3, 2);
  layout->addWidget(keepNameBox_, 4, 2);
  layout->addWidget(renameButton, 5, 2);
  layout->addWidget(closeButton, 6, 2);
  layout->addWidget(progress_, 7, 0, 1, 3);
  layout->addWidget(statusBar_, 8, 0, 1, 3);

  connect(chooseButton, &QToolButton::clicked, this, &RenameWindow::ChooseFolder);
  connect(typePrefixBox_, &QCheckBox::clicked, this, &RenameWindow::ToggleTypePrefix);
  // Picking an entry in the box lists that folder; the text is trimmed before Show tests it as a
  // folder.
  connect(folders_->Box(), &QComboBox::activated, this, &RenameWindow::ShowChosenFolder);
  connect(renameButton, &QPushButton::clicked, this, &RenameWindow::RenameAll);
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  // Load runs last so the skin reaches every control made above.
  Load(folder);
}

void RenameWindow::Load(const QString& folder) {
  ApplySkin(this);
  // The files listed now are the ones renamed, with the extension of their type.
  folders_->Show(folder);
  folders_->Remember(folder);
  // The pattern's last four characters, e.g. a pattern ending in "*.jpg" gives ".jpg".
  extension_ = folders_->Pattern().right(4);
  setWindowTitle(RenameCaption(folders_->Pattern()));
}

void RenameWindow::ChooseFolder() {
  folders_->Choose(dialogs_, RenameText::FolderPrompt());
}

void RenameWindow::ToggleTypePrefix() {
  // Unticking empties the prefix box, whatever was typed there.
  prefixBox_->setText(typePrefixBox_->isChecked() ? TypePrefix(folders_->Pattern()) : QString());
}

void RenameWindow::ShowChosenFolder() {
  folders_->Show(folders_->Box()->currentText().trimmed());
}

void RenameWindow::RenameAll() {
  QListWidget* list = folders_->List();
  // The names are taken from the list as shown, and the folder is the one last listed, so both
  // match.
  const QStringList names = ListTexts(*list);
  const int count = static_cast<int>(names.size());
  // A progress bar with no range would spin: an empty list shows an empty bar.
  progress_->setRange(0, std::max(count, 1));
  const QString& fileType = fileType_;
  // The allpic type is refused with a message before any file is touched.
  if (fileType == QLatin1String("allpic")) {
    dialogs_.Message(RenameText::ChooseTypeFirst(), ApplicationTitle());
    return;
  }
  extension_ = fileType;
  RenameOptions options;
  options.prefix = prefixBox_->text();
  options.randomLetters = randomLettersBox_->isChecked();
  options.keepOldName = keepNameBox_->isChecked();
  options.extension = extension_;
  const QString folder = folders_->Folder();
  // The global generator supplies the random letters when that option is ticked.
  const RenameSummary summary = RenameFiles(folder, names, options, *QRandomGenerator::global(),
                                            [this, list](int done, int total) {
                                              // With done = 1 of total = 5, row 0 is selected, the
                                              // bar shows 1 of its range 5 and the text gets the
                                              // percentage.
                                              list->setCurrentRow(done - 1);
                                              progress_->setValue(done);
                                              progressText_->setText(PercentText(done, total));
                                              // The run does not return to the event loop until it
                                              // ends: paint the progress now.
                                              statusBar_->repaint();
                                            });
  progressText_->setText(RenameText::Finished());
  // The line goes at the front of the run log.
  runLog_.Prepend(RenameLogLine(clock_.Now(), folder));
  // Listing the folder again shows the new names.
  folders_->Show(folder);
  // The callback is optional; without one the main window is not told.
  if (filesRenamed_) filesRenamed_();
  dialogs_.Message(RenameText::Closing(summary), RenameText::Done());
}

}  // namespace ostrelay
