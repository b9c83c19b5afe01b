#include "ui/tools/TextPagesWindow.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>

#include "platform/Dialogs.h"
#include "platform/FileOps.h"
#include "platform/PictureBox.h"
#include "platform/ProgramFolder.h"
#include "tools/NumericValue.h"
#include "ui/DigitKeys.h"
#include "ui/Named.h"
#include "ui/Skin.h"

namespace ostrelay {

TextPagesWindow::TextPagesWindow(int32_t jpegFlags, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), jpegFlags_(jpegFlags) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(TextPagesText::Caption());
  auto* layout = new QGridLayout(this);

  text1_ = new QTextEdit(this);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setAcceptRichText(false);
  // One box line is one text line, however long.
  text1_->setLineWrapMode(QTextEdit::NoWrap);
  text1_->setContextMenuPolicy(Qt::CustomContextMenu);
  mnuDo_ = new QMenu(this);
  mnuDo_->setObjectName(QStringLiteral("Mnu_Do"));
  QAction* paste = mnuDo_->addAction(QStringLiteral("粘贴"));
  paste->setObjectName(QStringLiteral("Mnu_Paste"));
  QAction* all = mnuDo_->addAction(QStringLiteral("全选"));
  all->setObjectName(QStringLiteral("Mnu_All"));
  connect(paste, &QAction::triggered, this, &TextPagesWindow::Mnu_Paste_Click);
  connect(all, &QAction::triggered, this, &TextPagesWindow::Mnu_All_Click);
  connect(text1_, &QTextEdit::customContextMenuRequested, this,
          [this](const QPoint& at) { mnuDo_->popup(text1_->viewport()->mapToGlobal(at)); });

  picture1_ = new QLabel(this);
  picture1_->setObjectName(QStringLiteral("Picture1"));
  picture1_->setFrameStyle(QFrame::Box | QFrame::Plain);
  picture1_->setLineWidth(PageLayout::kFrame);
  picture1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* pageArea = new QScrollArea(this);
  pageArea->setWidget(picture1_);
  pageArea->setMinimumWidth(PageLayout::kOuterWidth + 24);

  auto* frame9 = new QGroupBox(QStringLiteral("设置"), this);
  frame9->setObjectName(QStringLiteral("Frame9"));
  auto* f9 = new QGridLayout(frame9);
  text7_ = Named<QLineEdit>("Text7", QStringLiteral("13"), frame9);
  new DigitKeys(text7_, u'0', u'9', {});  // other keys are dropped without a word
  auto* command9 = Named<QPushButton>("Command9", QStringLiteral("+"), frame9);
  auto* command10 = Named<QPushButton>("Command10", QStringLiteral("-"), frame9);
  text4_ = Named<QLineEdit>("Text4", TextPagesText::DefaultDocumentName(), frame9);
  text5_ = Named<QLineEdit>("Text5", QString(), frame9);
  text5_->setReadOnly(true);
  auto* cmd5 = Named<QPushButton>("CMD5", QStringLiteral("…"), frame9);
  f9->addWidget(Named<QLabel>("Label4", QStringLiteral("行数"), frame9), 0, 0);
  f9->addWidget(text7_, 0, 1);
  f9->addWidget(command9, 0, 2);
  f9->addWidget(command10, 0, 3);
  f9->addWidget(Named<QLabel>("Label1", QStringLiteral("文章名称"), frame9), 1, 0);
  f9->addWidget(text4_, 1, 1, 1, 3);
  f9->addWidget(Named<QLabel>("Label2", QStringLiteral("背景图片"), frame9), 2, 0);
  f9->addWidget(text5_, 2, 1, 1, 2);
  f9->addWidget(cmd5, 2, 3);

  auto* frame3 = new QGroupBox(QStringLiteral("背景参考尺寸"), this);
  frame3->setObjectName(QStringLiteral("Frame3"));
  auto* f3 = new QGridLayout(frame3);
  text8_ = Named<QLineEdit>("Text8", QString(), frame3);
  text9_ = Named<QLineEdit>("Text9", QString(), frame3);
  text8_->setReadOnly(true);
  text9_->setReadOnly(true);
  f3->addWidget(new QLabel(QStringLiteral("宽度"), frame3), 0, 0);
  f3->addWidget(text8_, 0, 1);
  f3->addWidget(new QLabel(QStringLiteral("高度"), frame3), 1, 0);
  f3->addWidget(text9_, 1, 1);

  frame1_ = new QGroupBox(QStringLiteral("文章名称"), this);
  frame1_->setObjectName(QStringLiteral("Frame1"));
  auto* f1 = new QHBoxLayout(frame1_);
  text2_ = Named<QLineEdit>("Text2", TextPagesText::DefaultDocumentName(), frame1_);
  text2_->setReadOnly(true);  // it mirrors Text4, which "确定" takes the name from
  auto* command5 = Named<QPushButton>("Command5", QStringLiteral("确定"), frame1_);
  auto* command6 = Named<QPushButton>("Command6", QStringLiteral("取消"), frame1_);
  f1->addWidget(text2_);
  f1->addWidget(command5);
  f1->addWidget(command6);

  auto* command1 = Named<QPushButton>("Command1", QStringLiteral("转换"), this);
  auto* command4 = Named<QPushButton>("Command4", QStringLiteral("打开文件"), this);
  auto* command2 = Named<QPushButton>("Command2", QStringLiteral("关闭"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(command1);
  buttons->addWidget(command4);
  buttons->addWidget(command2);

  auto* side = new QVBoxLayout;
  side->addWidget(frame9);
  side->addWidget(frame3);
  side->addWidget(frame1_);
  side->addStretch();
  side->addLayout(buttons);
  layout->addWidget(text1_, 0, 0);
  layout->addWidget(pageArea, 1, 0);
  layout->addLayout(side, 0, 1, 2, 1);

  connect(command1, &QPushButton::clicked, this, &TextPagesWindow::Command1_Click);
  connect(command4, &QPushButton::clicked, this, &TextPagesWindow::Command4_Click);
  connect(command2, &QPushButton::clicked, this, &QWidget::close);
  connect(command5, &QPushButton::clicked, this, &TextPagesWindow::Command5_Click);
  connect(command6, &QPushButton::clicked, this, &TextPagesWindow::Command6_Click);
  connect(cmd5, &QPushButton::clicked, this, &TextPagesWindow::CMD5_Click);
  connect(command9, &QPushButton::clicked, this, &TextPagesWindow::Command9_Click);
  connect(command10, &QPushButton::clicked, this, &TextPagesWindow::Command10_Click);
  connect(text7_, &QLineEdit::textChanged, this, &TextPagesWindow::Text7_Change);
  connect(text4_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!text.isEmpty()) text2_->setText(text);
  });
  Form_Load();
}

void TextPagesWindow::Form_Load() {
  ApplySkin(this);
  UpdatePageLayout();
  CreateFolder(ProgramFolder() + QStringLiteral("/t2p"));
}

void TextPagesWindow::UpdatePageLayout() {
  const double value = NumericValue(text7_->text());
  layout_.linesPerPage = static_cast<int>(
      std::clamp(std::nearbyint(value), 1.0, double(PageLayout::kMaxLinesPerPage)));
  text8_->setText(QString::number(layout_.InnerWidth()));
  text9_->setText(QString::number(layout_.InnerHeight()));
  ShowPage();
}

void TextPagesWindow::ShowPage() {
  picture1_->setPixmap(QPixmap::fromImage(DrawPage({}, layout_, background_)));
  picture1_->setFixedSize(PageLayout::kOuterWidth, layout_.OuterHeight());
}

void TextPagesWindow::Text7_Change() {
  const double value = NumericValue(text7_->text());
  if (value < 1) {
    text7_->setText(QStringLiteral("1"));  // comes back here with a good value
    dialogs_.Message(TextPagesText::BelowOne(), TextPagesText::ValueTitle());
    return;
  }
  if (value > PageLayout::kMaxLinesPerPage) {
    text7_->setText(QString::number(PageLayout::kMaxLinesPerPage));
    return;
  }
  UpdatePageLayout();
}

void TextPagesWindow::Command9_Click() {
  text7_->setText(QString::number(static_cast<int64_t>(NumericValue(text7_->text())) + 1));
  UpdatePageLayout();
}

void TextPagesWindow::Command10_Click() {
  const double value = NumericValue(text7_->text());
  if (value > 1)
    text7_->setText(QString::number(static_cast<int64_t>(value) - 1));
  else
    dialogs_.Message(TextPagesText::MustBeAboveOne(), TextPagesText::ValueTitle());
  UpdatePageLayout();
}

bool TextPagesWindow::Command5_Click() {
  QCoreApplication::processEvents();
  const QString name = text4_->text();
  if (!name.isEmpty()) {
    if (!IsUsableDocumentName(name)) {
      dialogs_.Message(TextPagesText::BadDocumentName(), TextPagesText::ValueTitle());
      return false;
    }
    CreateFolder(DocumentFolder(name));
    documentName_ = name;
  }
  frame1_->hide();
  return true;
}

void TextPagesWindow::Command6_Click() {
  frame1_->hide();
}

void TextPagesWindow::Command1_Click() {
  QCoreApplication::processEvents();
  if (sourceMark_ != QLatin1String("FromFile") && !Command5_Click()) return;
  UpdatePageLayout();
  if (text1_->toPlainText().isEmpty()) text1_->setPlainText(QGuiApplication::clipboard()->text());
  if (text1_->toPlainText().isEmpty()) {
    dialogs_.Message(TextPagesText::NoText(), TextPagesText::NoTextTitle());
    return;
  }
  const QString folder = DocumentFolder(documentName_);
  CreateFolder(folder);
  RenderPages(
      BoxLines(text1_->toPlainText()), layout_, background_, folder, jpegFlags_, [this](int) {
        dialogs_.Message(TextPagesText::SaveFailed(), ApplicationTitle(), MessageIcon::Error);
      });
  sourceMark_ = QStringLiteral("NotSure");
}

void TextPagesWindow::Command4_Click() {
  const std::optional<QString> path =
      dialogs_.OpenFile(QStringLiteral("打开文件"), QStringLiteral("文本文件|*.txt"), QString());
  if (!path || path->isEmpty()) return;
  const QString name = DocumentNameOf(*path);
  if (!IsUsableDocumentName(name)) {
    dialogs_.Message(TextPagesText::BadDocumentName(), TextPagesText::ValueTitle());
    return;
  }
  documentName_ = name;
  CreateFolder(DocumentFolder(name));
  text1_->setPlainText(ReadTextFile(*path).value_or(QString()));
  sourceMark_ = QStringLiteral("FromFile");
  Command1_Click();
}

void TextPagesWindow::CMD5_Click() {
  const std::optional<QString> path =
      dialogs_.OpenFile(QStringLiteral("背景图片"), QStringLiteral("位图文件|*.bmp"), QString());
  if (!path || path->isEmpty()) return;
  const QImage picture = LoadPicture(*path);
  if (picture.isNull()) return;
  background_ = picture;
  text5_->setText(*path);
  ShowPage();
}

void TextPagesWindow::Mnu_Paste_Click() {
  text1_->setPlainText(QGuiApplication::clipboard()->text());
}

void TextPagesWindow::Mnu_All_Click() {
  text1_->selectAll();
  text1_->setFocus();
}

}  // namespace ostrelay
