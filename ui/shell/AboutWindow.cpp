#include "ui/shell/AboutWindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "marking/RunLog.h"
#include "marking/RunLogFile.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "ui/Named.h"
#include "ui/Skin.h"

namespace ostrelay {

AboutWindow::AboutWindow(RunLog& runLog, Dialogs& dialogs, const Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window), runLog_(runLog), dialogs_(dialogs), clock_(clock) {
  setObjectName(QStringLiteral("FrmAbout"));
  setWindowTitle(QStringLiteral("关于") + ApplicationTitle());
  auto* layout = new QVBoxLayout(this);

  auto* aboutFrame = new QGroupBox(this);
  aboutFrame->setObjectName(QStringLiteral("Frame1"));
  auto* aboutLayout = new QGridLayout(aboutFrame);
  aboutLayout->addWidget(Named<QLabel>("Label1", QString(), aboutFrame), 0, 0);
  aboutLayout->addWidget(Named<QLabel>("Label2", QString(), aboutFrame), 1, 0);
  aboutLayout->addWidget(Named<QLabel>("Label3", QString(), aboutFrame), 2, 0);
  auto* okButton = Named<QPushButton>("Command1", QStringLiteral("确定(&O)"), aboutFrame);
  aboutLayout->addWidget(okButton, 0, 1, 3, 1, Qt::AlignRight | Qt::AlignVCenter);

  auto* logFrame = new QGroupBox(QStringLiteral("完成"), this);
  logFrame->setObjectName(QStringLiteral("Frame2"));
  auto* logLayout = new QVBoxLayout(logFrame);
  logBox_ = new QPlainTextEdit(logFrame);
  logBox_->setObjectName(QStringLiteral("Text1"));
  logBox_->setMinimumSize(420, 200);
  auto* buttons = new QHBoxLayout;
  auto* saveButton = Named<QPushButton>("Command2", QStringLiteral("保存(&A)"), logFrame);
  auto* clearButton = Named<QPushButton>("Command4", QStringLiteral("清空(&C)"), logFrame);
  auto* exitButton = Named<QPushButton>("Command3", QStringLiteral("退出(&X)"), logFrame);
  buttons->addStretch();
  buttons->addWidget(saveButton);
  buttons->addWidget(clearButton);
  buttons->addWidget(exitButton);
  logLayout->addWidget(logBox_);
  logLayout->addLayout(buttons);

  layout->addWidget(aboutFrame);
  layout->addWidget(logFrame);

  // 确定 and 退出 both only close; neither touches the log.
  connect(okButton, &QPushButton::clicked, this, &QWidget::close);
  connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
  connect(saveButton, &QPushButton::clicked, this, &AboutWindow::SaveLog);
  connect(clearButton, &QPushButton::clicked, this, &AboutWindow::ClearLog);
  Load();
}

void AboutWindow::Load() {
  ApplySkin(this);
  // The executable's file name without its last extension, e.g. a path ending in app.exe gives
  // app.
  findChild<QLabel*>(QStringLiteral("Label1"))
      ->setText(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
  findChild<QLabel*>(QStringLiteral("Label2"))
      ->setText(VersionLine(QStringLiteral(OSTRELAY_VERSION)));
  findChild<QLabel*>(QStringLiteral("Label3"))->setText(AboutText::Copyright());
  // The box holds lines apart with LF; the log and its file end them in CR LF.
  logBox_->setPlainText(
      QString(runLog_.Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void AboutWindow::SaveLog() {
  // Only the clock's date goes into the path, not its time of day.
  const QString path = RunLogFilePath(clock_.Now().date());
  // A log that cannot be written ends the handler here: no message, the window stays.
  const QString text = logBox_->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  if (!SaveRunLogFile(path, text)) return;
  dialogs_.Message(AboutText::Saved(path), AboutText::SavedTitle());
  close();
}

void AboutWindow::ClearLog() {
  // Both are cleared so the box and the run log stay in step.
  logBox_->clear();
  runLog_.Clear();
}

}  // namespace ostrelay
