#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>

#include "jpeg/JpegEncoder.h"
#include "tools/TextPages.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTextEdit;

namespace ostrelay {

class Dialogs;

// "Duv2Ivu": turns a text into numbered JPEG pages, a fixed number of lines to a page, over an
// optional background bitmap.
class TextPagesWindow : public QWidget {
  Q_OBJECT

 public:
  // Writes its pages as JPEG with the options `jpegFlags`.
  TextPagesWindow(int32_t jpegFlags, Dialogs& dialogs, QWidget* parent);

  int32_t JPEGFlags() const { return jpegFlags_; }
  const QString& DocumentName() const { return documentName_; }
  const PageLayout& Layout() const { return layout_; }

  // Handlers, named after their controls.
  void Command1_Click();   // "转换"
  void Command4_Click();   // "打开文件"
  bool Command5_Click();   // "确定": false when the name cannot name a folder
  void Command6_Click();   // "取消"
  void CMD5_Click();       // "…"
  void Command9_Click();   // "+"
  void Command10_Click();  // "-"
  void Mnu_Paste_Click();
  void Mnu_All_Click();

 private:
  void Form_Load();
  void UpdatePageLayout();
  void Text7_Change();
  void ShowPage();

  Dialogs& dialogs_;
  int32_t jpegFlags_ = JpegFlag::kDefault;
  QString documentName_ = TextPagesText::DefaultDocumentName();
  QString sourceMark_;
  PageLayout layout_;
  QImage background_;
  QTextEdit* text1_ = nullptr;
  QMenu* mnuDo_ = nullptr;
  QLabel* picture1_ = nullptr;
  QLineEdit* text2_ = nullptr;
  QLineEdit* text4_ = nullptr;
  QLineEdit* text5_ = nullptr;
  QLineEdit* text7_ = nullptr;
  QLineEdit* text8_ = nullptr;
  QLineEdit* text9_ = nullptr;
  QGroupBox* frame1_ = nullptr;
};

}  // namespace ostrelay
