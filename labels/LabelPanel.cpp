#include "labels/LabelPanel.h"

#include <QDir>
#include <QFileInfo>

#include "platform/FileOps.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"

namespace ostrelay {
namespace {

const QString kSection = QStringLiteral("Label");
const QString kNone = QStringLiteral("<none>");
const QString kErrorTitle = QStringLiteral("错误");

const QString kExtension = QStringLiteral(".ini");

// A label's name must make one plain file name inside the label folder: no path separator of
// either kind, no NUL. With its extension the name is never "." or "..": the labels "<.>" and
// "<..>" are the files "..ini" and "...ini".
bool IsStorableName(const QString& name) {
  return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
         !name.contains(QChar(0));
}

// Whether a file of the label folder is a label file: its name ends in ".ini" in any case, as
// a file copied from Windows may have it.
bool IsLabelFileName(const QString& fileName) {
  return fileName.endsWith(kExtension, Qt::CaseInsensitive);
}

}  // namespace

LabelPanel::LabelPanel(Dialogs& dialogs, QObject* parent) : QObject(parent), dialogs_(dialogs) {}

QString LabelPanel::LabelFilePath(const QString& name) {
  const QString folder = LabelFolder() + QLatin1Char('/');
  const QString fileName = name + kExtension;
  if (QFileInfo(folder + fileName).isFile()) return folder + fileName;
  // The name is the file's name as listed, case and all; only the extension may be spelled in
  // another case.
  const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& file : files)
    if (IsLabelFileName(file) && file.chopped(kExtension.size()) == name) return folder + file;
  return folder + fileName;
}

QString LabelPanel::ExifLabelHelp() {
  return QStringList{
      QStringLiteral("目前本软件支持9个EXIF标签，分别是"),
      QStringLiteral("<相机>返回所使用的数码相机型号"),
      QStringLiteral("<品牌>返回所使用数码相机的品牌"),
      QStringLiteral("<时间>返回拍摄照片时的具体时间"),
      QStringLiteral("<日期>返回拍摄照片时的具体日期"),
      QStringLiteral("<快门>返回拍摄照片的快门时间"),
      QStringLiteral("<光圈>返回光圈值"),
      QStringLiteral("<ISO>返回ISO值"),
      QStringLiteral("<宽度>返回照片宽度"),
      QStringLiteral("<高度>返回照片高度"),
  }
      .join(QStringLiteral("\r\n"));
}

void LabelPanel::SetTag(const QString& tag) {
  if (tag_ == tag) return;
  tag_ = tag;
  Q_EMIT Changed();
}

void LabelPanel::SetValue(const QString& value) {
  if (value_ == value) return;
  value_ = value;
  Q_EMIT Changed();
}

void LabelPanel::RefreshLabelList() {
  entries_.clear();
  selected_ = -1;
  QDir folder(LabelFolder());
  // The labels "<>", "<.>" and "<..>" are the hidden files ".ini", "..ini" and "...ini".
  folder.setFilter(QDir::Files | QDir::Hidden);
  folder.setSorting(QDir::Name | QDir::IgnoreCase);
  for (const QString& file : folder.entryList())
    if (IsLabelFileName(file)) entries_ << file.chopped(kExtension.size());
  Q_EMIT Changed();
}

void LabelPanel::SelectLabel(int index) {
  if (index < 0 || index >= entries_.size()) return;
  selected_ = index;
  currentLabelName_ = entries_[index];
  LoadLabel();
}

void LabelPanel::LoadLabel() {
  const QString file = LabelFilePath(currentLabelName_);
  tag_ = ReadIniString(file, kSection, QStringLiteral("Name"), kNone);
  value_ = ReadIniString(file, kSection, QStringLiteral("key"), kNone);
  Q_EMIT Changed();
}

void LabelPanel::AddLabel() {
  const QString tag = tag_;
  const QString value = value_;
  if (!tag.startsWith(QLatin1Char('<')) || !tag.endsWith(QLatin1Char('>'))) {
    dialogs_.Message(QStringLiteral("标签必须以<开始,以>结束"), kErrorTitle);
    return;
  }
  if (value.isEmpty() || tag.isEmpty()) {
    dialogs_.Message(QStringLiteral("标签内容或名称不能为空"), kErrorTitle);
    return;
  }
  const QString name = tag.mid(1, tag.size() - 2);
  // The label is written whole or not at all: a new file with both keys replaces the old one.
  IniDocument doc;
  doc.SetValue(kSection, QStringLiteral("Name"), tag);
  doc.SetValue(kSection, QStringLiteral("Key"), value);
  if (!IsStorableName(name) || !CreateFolder(LabelFolder()) || !doc.Save(LabelFilePath(name))) {
    dialogs_.Message(QStringLiteral("标签名称不能用作文件名"), kErrorTitle);
    return;
  }
  RefreshLabelList();
}

void LabelPanel::DeleteLabel() {
  // With no current label there is nothing to delete, and nothing is asked: the empty name
  // would stand for the file of a label "<>".
  if (currentLabelName_.isEmpty()) return;
  const MessageAnswer answer =
      dialogs_.Message(QStringLiteral("确定删除标签") + currentLabelName_ + QStringLiteral("吗?"),
                       QStringLiteral("确认删除"), MessageIcon::None, MessageButtons::OkCancel);
  if (answer == MessageAnswer::Ok && IsStorableName(currentLabelName_))
    DeleteFileForce(LabelFilePath(currentLabelName_));
  RefreshLabelList();
}

void LabelPanel::NextLabel() {
  if (entries_.size() == selected_ + 1) return;
  SelectLabel(selected_ + 1);
}

void LabelPanel::PreviousLabel() {
  if (selected_ == 0) return;
  if (selected_ < 0) {
    LoadLabel();
    return;
  }
  SelectLabel(selected_ - 1);
}

void LabelPanel::ShowExifLabelHelp() {
  dialogs_.Message(ExifLabelHelp(), QStringLiteral("EXIF标签说明"));
}

}  // namespace ostrelay
