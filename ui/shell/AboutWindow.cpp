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

  auto* frame1 = new QGroupBox(this);
  frame1->setObjectName(QStringLiteral("Frame1"));
  auto* f1 = new QGridLayout(frame1);
  f1->addWidget(Named<QLabel>("Label1", QString(), frame1), 0, 0);
  f1->addWidget(Named<QLabel>("Label2", QString(), frame1), 1, 0);
  f1->addWidget(Named<QLabel>("Label3", QString(), frame1), 2, 0);
  auto* command1 = Named<QPushButton>("Command1", QStringLiteral("确定(&O)"), frame1);
  f1->addWidget(command1, 0, 1, 3, 1, Qt::AlignRight | Qt::AlignVCenter);

  auto* frame2 = new QGroupBox(QStringLiteral("完成"), this);
  frame2->setObjectName(QStringLiteral("Frame2"));
  auto* f2 = new QVBoxLayout(frame2);
  text1_ = new QPlainTextEdit(frame2);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setMinimumSize(420, 200);
  auto* buttons = new QHBoxLayout;
  auto* command2 = Named<QPushButton>("Command2", QStringLiteral("保存(&A)"), frame2);
  auto* command4 = Named<QPushButton>("Command4", QStringLiteral("清空(&C)"), frame2);
  auto* command3 = Named<QPushButton>("Command3", QStringLiteral("退出(&X)"), frame2);
  buttons->addStretch();
  buttons->addWidget(command2);
  buttons->addWidget(command4);
  buttons->addWidget(command3);
  f2->addWidget(text1_);
  f2->addLayout(buttons);

  layout->addWidget(frame1);
  layout->addWidget(frame2);

  connect(command1, &QPushButton::clicked, this, &QWidget::close);
  connect(command3, &QPushButton::clicked, this, &QWidget::close);
  connect(command2, &QPushButton::clicked, this, &AboutWindow::Command2_Click);
  connect(command4, &QPushButton::clicked, this, &AboutWindow::Command4_Click);
  Form_Load();
}

void AboutWindow::Form_Load() {
  ApplySkin(this);
  findChild<QLabel*>(QStringLiteral("Label1"))
      ->setText(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
  findChild<QLabel*>(QStringLiteral("Label2"))
      ->setText(VersionLine(QStringLiteral(OSTRELAY_VERSION)));
  findChild<QLabel*>(QStringLiteral("Label3"))->setText(AboutText::Copyright());
  // The box holds lines apart with LF; the log and its file end them in CR LF.
  text1_->setPlainText(
      QString(runLog_.Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void AboutWindow::Command2_Click() {
  const QString path = RunLogFilePath(clock_.Now().date());
  // A log that cannot be written ends the handler here: no message, the window stays.
  const QString text = text1_->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  if (!SaveRunLogFile(path, text)) return;
  dialogs_.Message(AboutText::Saved(path), AboutText::SavedTitle());
  close();
}

void AboutWindow::Command4_Click() {
  text1_->clear();
  runLog_.Clear();
}

}  // namespace ostrelay
