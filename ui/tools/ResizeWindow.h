#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>

#include "jpeg/JpegEncoder.h"
#include "tools/BatchResize.h"
#include "ui/tools/FolderFiles.h"

class QLineEdit;
class QRadioButton;

namespace ostrelay {

class Dialogs;

// "图片批量修改尺寸": shrinks the selected or every .jpg picture of a folder in place, down to a
// file size or to a width or height in pixels.
class ResizeWindow : public QWidget {
  Q_OBJECT

 public:
  // Starts at `folder`, the main window's, and writes JPEG with the options `jpegFlags`.
  ResizeWindow(int32_t jpegFlags, const QString& folder, Dialogs& dialogs, QWidget* parent);

  int32_t JPEGFlags() const { return jpegFlags_; }
  // Whether the pictures keep their EXIF, XMP and ICC profile; on unless set off.
  void SetKeepMetadata(bool keep) { keepMetadata_ = keep; }
  const QString& Folder() const { return folders_->Folder(); }

  // Asks for another folder and lists its .jpg pictures.
  void ChooseFolder();
  // Lists the folder the folder box names.
  void ShowChosenFolder();
  // The target is a file size in kilobytes.
  void UseFileSize();
  // The target is a width and a height in pixels.
  void UsePixels();
  // Shrinks the selected picture.
  void ResizeOne();
  // Shrinks every listed picture, then tells which could not be.
  void ResizeAll();

 private:
  void Load(const QString& folder);
  // The target the boxes give, or empty after telling the user what is missing.
  std::optional<ResizeTarget> TargetFromBoxes();
  ResizeOutcome ResizeSelected(const ResizeTarget& target);

  Dialogs& dialogs_;
  int32_t jpegFlags_ = JpegFlag::kDefault;
  bool keepMetadata_ = true;
  std::optional<FolderFiles> folders_;
  QRadioButton* fileSizeButton_ = nullptr;
  QRadioButton* pixelsButton_ = nullptr;
  QLineEdit* kilobytesBox_ = nullptr;
  QLineEdit* widthBox_ = nullptr;
  QLineEdit* heightBox_ = nullptr;
};

}  // namespace ostrelay
