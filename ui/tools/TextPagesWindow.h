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

  // Writes the text as pages into the document's folder; an empty box takes the clipboard's text.
  void Convert();
  // Reads a text file, names the document after it and converts it.
  void OpenTextFile();
  // Takes the document name typed; false when it cannot name a folder.
  bool ConfirmDocumentName();
  void HideDocumentName();
  // Draws the pages over a bitmap chosen in a file dialog.
  void ChooseBackground();
  void AddLine();
  void RemoveLine();
  void PasteText();
  void SelectAllText();

 private:
  void Load();
  void UpdatePageLayout();
  // Keeps the lines per page at 1 or more, and at most PageLayout::kMaxLinesPerPage.
  void LinesPerPageEdited();
  void ShowPage();

  Dialogs& dialogs_;
  int32_t jpegFlags_ = JpegFlag::kDefault;
  QString documentName_ = TextPagesText::DefaultDocumentName();
  QString sourceMark_;
  PageLayout layout_;
  QImage background_;
  QTextEdit* textBox_ = nullptr;
  QMenu* textMenu_ = nullptr;
  QLabel* pageView_ = nullptr;
  QLineEdit* nameShownBox_ = nullptr;
  QLineEdit* documentNameBox_ = nullptr;
  QLineEdit* backgroundBox_ = nullptr;
  QLineEdit* linesBox_ = nullptr;
  QLineEdit* widthBox_ = nullptr;
  QLineEdit* heightBox_ = nullptr;
  QGroupBox* namePanel_ = nullptr;
};

}  // namespace ostrelay
