/*
 * Builds a window that draws a text as pages of a set number of lines, over an optional bitmap,
 * and writes them as JPEG into the folder DocumentFolder gives for the document name. The lines
 * box drives the layout. Every edit of it goes through LinesPerPageEdited, which bounds the value,
 * and then through UpdatePageLayout, which stores the count in layout_, shows the page's inner
 * size and redraws an empty preview page. Convert takes the document name from the name box,
 * unless sourceMark_ says the text came from OpenTextFile, which has already named the document
 * after the file. It then hands the box's lines to RenderPages.
 */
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

  textBox_ = new QTextEdit(this);
  textBox_->setObjectName(QStringLiteral("Text1"));
  textBox_->setAcceptRichText(false);
  // One box line is one text line, however long.
  textBox_->setLineWrapMode(QTextEdit::NoWrap);
  // The box shows the window's own paste and select-all menu at the clicked point, mapped from
  // viewport to screen coordinates.
  textBox_->setContextMenuPolicy(Qt::CustomContextMenu);
  textMenu_ = new QMenu(this);
  textMenu_->setObjectName(QStringLiteral("Mnu_Do"));
  QAction* paste = textMenu_->addAction(QStringLiteral("粘贴"));
  paste->setObjectName(QStringLiteral("Mnu_Paste"));
  QAction* all = textMenu_->addAction(QStringLiteral("全选"));
  all->setObjectName(QStringLiteral("Mnu_All"));
  connect(paste, &QAction::triggered, this, &TextPagesWindow::PasteText);
  connect(all, &QAction::triggered, this, &TextPagesWindow::SelectAllText);
  connect(textBox_, &QTextEdit::customContextMenuRequested, this,
          [this](const QPoint& at) { textMenu_->popup(textBox_->viewport()->mapToGlobal(at)); });

  pageView_ = new QLabel(this);
  pageView_->setObjectName(QStringLiteral("Picture1"));
  pageView_->setFrameStyle(QFrame::Box | QFrame::Plain);
  pageView_->setLineWidth(PageLayout::kFrame);
  pageView_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* pageArea = new QScrollArea(this);
  pageArea->setWidget(pageView_);
  // Keeps the scroll area at least a page's outer width plus a small margin.
  pageArea->setMinimumWidth(PageLayout::kOuterWidth + 24);

  auto* settingsFrame = new QGroupBox(QStringLiteral("设置"), this);
  settingsFrame->setObjectName(QStringLiteral("Frame9"));
  auto* settingsLayout = new QGridLayout(settingsFrame);
  linesBox_ = Named<QLineEdit>("Text7", QStringLiteral("13"), settingsFrame);
  new DigitKeys(linesBox_, {});  // other characters are dropped without a word
  auto* addLineButton = Named<QPushButton>("Command9", QStringLiteral("+"), settingsFrame);
  auto* removeLineButton = Named<QPushButton>("Command10", QStringLiteral("-"), settingsFrame);
  documentNameBox_ = Named<QLineEdit>("Text4", TextPagesText::DefaultDocumentName(), settingsFrame);
  backgroundBox_ = Named<QLineEdit>("Text5", QString(), settingsFrame);
  backgroundBox_->setReadOnly(true);
  auto* backgroundButton = Named<QPushButton>("CMD5", QStringLiteral("…"), settingsFrame);
  settingsLayout->addWidget(Named<QLabel>("Label4", QStringLiteral("行数"), settingsFrame), 0, 0);
  settingsLayout->addWidget(linesBox_, 0, 1);
  settingsLayout->addWidget(addLineButton, 0, 2);
  settingsLayout->addWidget(removeLineButton, 0, 3);
  settingsLayout->addWidget(Named<QLabel>("Label1", QStringLiteral("文章名称"), settingsFrame), 1,
                            0);
  settingsLayout->addWidget(documentNameBox_, 1, 1, 1, 3);
  settingsLayout->addWidget(Named<QLabel>("Label2", QStringLiteral("背景图片"), settingsFrame), 2,
                            0);
  settingsLayout->addWidget(backgroundBox_, 2, 1, 1, 2);
  settingsLayout->addWidget(backgroundButton, 2, 3);

  auto* sizeFrame = new QGroupBox(QStringLiteral("背景参考尺寸"), this);
  sizeFrame->setObjectName(QStringLiteral("Frame3"));
  auto* sizeLayout = new QGridLayout(sizeFrame);
  widthBox_ = Named<QLineEdit>("Text8", QString(), sizeFrame);
  heightBox_ = Named<QLineEdit>("Text9", QString(), sizeFrame);
  widthBox_->setReadOnly(true);
  heightBox_->setReadOnly(true);
  sizeLayout->addWidget(new QLabel(QStringLiteral("宽度"), sizeFrame), 0, 0);
  sizeLayout->addWidget(widthBox_, 0, 1);
  sizeLayout->addWidget(new QLabel(QStringLiteral("高度"), sizeFrame), 1, 0);
  sizeLayout->addWidget(heightBox_, 1, 1);

  namePanel_ = new QGroupBox(QStringLiteral("文章名称"), this);
  namePanel_->setObjectName(QStringLiteral("Frame1"));
  auto* nameLayout = new QHBoxLayout(namePanel_);
  nameShownBox_ = Named<QLineEdit>("Text2", TextPagesText::DefaultDocumentName(), namePanel_);
  nameShownBox_->setReadOnly(true);  // it mirrors the name box, which OK takes the name from
  auto* okButton = Named<QPushButton>("Command5", QStringLiteral("确定"), namePanel_);
  auto* cancelButton = Named<QPushButton>("Command6", QStringLiteral("取消"), namePanel_);
  nameLayout->addWidget(nameShownBox_);
  nameLayout->addWidget(okButton);
  nameLayout->addWidget(cancelButton);

  auto* convertButton = Named<QPushButton>("Command1", QStringLiteral("转换"), this);
  auto* openButton = Named<QPushButton>("Command4", QStringLiteral("打开文件"), this);
  auto* closeButton = Named<QPushButton>("Command2", QStringLiteral("关闭"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(convertButton);
  buttons->addWidget(openButton);
  buttons->addWidget(closeButton);

  auto* side = new QVBoxLayout;
  side->addWidget(settingsFrame);
  side->addWidget(sizeFrame);
  side->addWidget(namePanel_);
  side->addStretch();
  side->addLayout(buttons);
  layout->addWidget(textBox_, 0, 0);
  layout->addWidget(pageArea, 1, 0);
  layout->addLayout(side, 0, 1, 2, 1);

  connect(convertButton, &QPushButton::clicked, this, &TextPagesWindow::Convert);
  connect(openButton, &QPushButton::clicked, this, &TextPagesWindow::OpenTextFile);
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  connect(okButton, &QPushButton::clicked, this, &TextPagesWindow::ConfirmDocumentName);
  connect(cancelButton, &QPushButton::clicked, this, &TextPagesWindow::HideDocumentName);
  connect(backgroundButton, &QPushButton::clicked, this, &TextPagesWindow::ChooseBackground);
  connect(addLineButton, &QPushButton::clicked, this, &TextPagesWindow::AddLine);
  connect(removeLineButton, &QPushButton::clicked, this, &TextPagesWindow::RemoveLine);
  connect(linesBox_, &QLineEdit::textChanged, this, &TextPagesWindow::LinesPerPageEdited);
  // Only a non-empty name is mirrored, so clearing the name box leaves the last name shown.
  connect(documentNameBox_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!text.isEmpty()) nameShownBox_->setText(text);
  });
  Load();
}

void TextPagesWindow::Load() {
  ApplySkin(this);
  // Draws the first empty preview at the lines box's starting count before the t2p folder under
  // the program folder is created.
  UpdatePageLayout();
  CreateFolder(ProgramFolder() + QStringLiteral("/t2p"));
}

void TextPagesWindow::UpdatePageLayout() {
  const double value = NumericValue(linesBox_->text());
  // Rounds to the nearest whole count and holds it between 1 and kMaxLinesPerPage: "13.6" gives
  // 14.
  layout_.linesPerPage = static_cast<int>(
      std::clamp(std::nearbyint(value), 1.0, double(PageLayout::kMaxLinesPerPage)));
  widthBox_->setText(QString::number(layout_.InnerWidth()));
  heightBox_->setText(QString::number(layout_.InnerHeight()));
  ShowPage();
}

void TextPagesWindow::ShowPage() {
  // The empty line list draws a page with no text, so the preview shows only the page size and the
  // background.
  pageView_->setPixmap(QPixmap::fromImage(DrawPage({}, layout_, background_)));
  // A fixed size makes the label, and so the scroll area's content, match the page height for the
  // current line count.
  pageView_->setFixedSize(PageLayout::kOuterWidth, layout_.OuterHeight());
}

void TextPagesWindow::LinesPerPageEdited() {
  const double value = NumericValue(linesBox_->text());
  if (value < 1) {
    linesBox_->setText(QStringLiteral("1"));  // comes back here with a good value
    dialogs_.Message(TextPagesText::BelowOne(), TextPagesText::ValueTitle());
    return;
  }
  // Setting the box to the maximum re-enters this handler through textChanged, and that second
  // call updates the layout.
  if (value > PageLayout::kMaxLinesPerPage) {
    linesBox_->setText(QString::number(PageLayout::kMaxLinesPerPage));
    return;
  }
  UpdatePageLayout();
}

void TextPagesWindow::AddLine() {
  // Truncates before adding, so "13.6" becomes 14. setText re-enters LinesPerPageEdited, which
  // bounds the value and updates the layout, and the call after it updates the layout again.
  linesBox_->setText(QString::number(static_cast<int64_t>(NumericValue(linesBox_->text())) + 1));
  UpdatePageLayout();
}

void TextPagesWindow::RemoveLine() {
  // Above 1, the whole part is lowered by one, so "1.5" becomes 0, which LinesPerPageEdited then
  // resets to 1 with its message. At 1 or below only the message is shown. The layout is refreshed
  // either way.
  const double value = NumericValue(linesBox_->text());
  if (value > 1)
    linesBox_->setText(QString::number(static_cast<int64_t>(value) - 1));
  else
    dialogs_.Message(TextPagesText::MustBeAboveOne(), TextPagesText::ValueTitle());
  UpdatePageLayout();
}

bool TextPagesWindow::ConfirmDocumentName() {
  // Lets pending events run first, so edits still queued reach the box before it is read.
  QCoreApplication::processEvents();
  const QString name = documentNameBox_->text();
  // An empty box keeps the previous document name, yet still closes the panel and counts as
  // success. A name that IsUsableDocumentName refuses leaves the panel open and returns false.
  if (!name.isEmpty()) {
    if (!IsUsableDocumentName(name)) {
      dialogs_.Message(TextPagesText::BadDocumentName(), TextPagesText::ValueTitle());
      return false;
    }
    CreateFolder(DocumentFolder(name));
    documentName_ = name;
  }
  namePanel_->hide();
  return true;
}

void TextPagesWindow::HideDocumentName() {
  namePanel_->hide();
}

void TextPagesWindow::Convert() {
  QCoreApplication::processEvents();
  // Text from OpenTextFile was already named after its file, so the name box is skipped for it. A
  // refused name stops the conversion here.
  if (sourceMark_ != QLatin1String("FromFile") && !ConfirmDocumentName()) return;
  // Re-reads the lines box, so the pages use its current count.
  UpdatePageLayout();
  if (textBox_->toPlainText().isEmpty())
    textBox_->setPlainText(QGuiApplication::clipboard()->text());
  if (textBox_->toPlainText().isEmpty()) {
    dialogs_.Message(TextPagesText::NoText(), TextPagesText::NoTextTitle());
    return;
  }
  const QString folder = DocumentFolder(documentName_);
  // The document folder is created before RenderPages writes into it.
  CreateFolder(folder);
  RenderPages(
      BoxLines(textBox_->toPlainText()), layout_, background_, folder, jpegFlags_, [this](int) {
        dialogs_.Message(TextPagesText::SaveFailed(), ApplicationTitle(), MessageIcon::Error);
      });
  // Marks the text as no longer coming from a file, so the next Convert takes the name box again.
  sourceMark_ = QStringLiteral("NotSure");
}

void TextPagesWindow::OpenTextFile() {
  const std::optional<QString> path =
      dialogs_.OpenFile(QStringLiteral("打开文件"), QStringLiteral("文本文件|*.txt"), QString());
  // A cancelled dialog or an empty path does nothing.
  if (!path || path->isEmpty()) return;
  const QString name = DocumentNameOf(*path);
  // A refused name changes nothing: the document name, the text and the folder stay as they were.
  if (!IsUsableDocumentName(name)) {
    dialogs_.Message(TextPagesText::BadDocumentName(), TextPagesText::ValueTitle());
    return;
  }
  documentName_ = name;
  CreateFolder(DocumentFolder(name));
  // A file that cannot be read leaves the box empty, and Convert then takes the clipboard's text
  // instead.
  textBox_->setPlainText(ReadTextFile(*path).value_or(QString()));
  sourceMark_ = QStringLiteral("FromFile");
  Convert();
}

void TextPagesWindow::ChooseBackground() {
  const std::optional<QString> path =
      dialogs_.OpenFile(QStringLiteral("背景图片"), QStringLiteral("位图文件|*.bmp"), QString());
  if (!path || path->isEmpty()) return;
  const QImage picture = LoadPicture(*path);
  // A bitmap that does not load keeps the previous background and path, and no message is shown.
  if (picture.isNull()) return;
  background_ = picture;
  backgroundBox_->setText(*path);
  ShowPage();
}

void TextPagesWindow::PasteText() {
  // Replaces the whole text rather than inserting at the cursor.
  textBox_->setPlainText(QGuiApplication::clipboard()->text());
}

void TextPagesWindow::SelectAllText() {
  textBox_->selectAll();
  textBox_->setFocus();
}

}  // namespace ostrelay
