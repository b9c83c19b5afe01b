/*
 * Reads and writes the main window's remembered choices in the "Options" section of the settings
 * file. Loading starts from the defaults and takes each key only when its value is one the program
 * accepts. Saving loads the whole file first, sets the keys and writes it back, so other sections
 * and keys survive.
 */
#include "marking/WindowChoices.h"

#include "marking/MarkSettings.h"
#include "marking/PictureList.h"
#include "platform/IniFile.h"

namespace ostrelay {
namespace {

const QString kSection = QStringLiteral("Options");
const QString kPlace = QStringLiteral("OutputPlace");
const QString kFormat = QStringLiteral("OutputFormat");
const QString kFileType = QStringLiteral("FileType");
const QString kJpegFlags = QStringLiteral("JPEGFlags");
const QString kKeepMetadata = QStringLiteral("KeepMetadata");
const QString kFolder = QStringLiteral("Folder");

// A word the encoder takes: a quality of 0 to 100 and known flag bits only.
bool UsableJpegFlags(int32_t flags) {
  constexpr int32_t kKnown =
      JpegFlag::kQualityMask | JpegFlag::kHorizontal2 | JpegFlag::kVertical2 | JpegFlag::kGreyscale;
  // A word with any unknown bit set, or whose quality part is above 100, is refused whole, so the
  // default flags stay.
  return (flags & ~kKnown) == 0 && (flags & JpegFlag::kQualityMask) <= 100;
}

}  // namespace

WindowChoices LoadWindowChoices(const QString& iniPath) {
  WindowChoices c;
  const std::optional<IniDocument> doc = IniDocument::Load(iniPath);
  // A settings file that cannot be loaded gives every default.
  if (!doc) return c;
  auto value = [&doc](const QString& key) { return doc->Value(kSection, key).value_or(QString()); };

  const QString place = value(kPlace);
  // Only the exact texts "0" and "1" are taken; "2" or " 1" keeps the default place.
  if (place == QLatin1String("0") || place == QLatin1String("1"))
    c.outputPlace = static_cast<int16_t>(place.toInt());
  const QString format = value(kFormat);
  if (format.compare(QLatin1String("BMP"), Qt::CaseInsensitive) == 0) c.format = OutputFormat::Bmp;
  // A file type is taken only when it equals a key of FileTypes(); an unknown key keeps "jpg".
  for (const FileType& type : FileTypes())
    if (type.key == value(kFileType)) c.fileType = type.key;
  bool ok = false;
  const int32_t flags = value(kJpegFlags).toInt(&ok);
  if (ok && UsableJpegFlags(flags)) c.jpegFlags = flags;
  const QString keep = value(kKeepMetadata);
  // Only "False", in any case, turns metadata off; any other text keeps it on.
  if (keep.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) c.keepMetadata = false;
  c.folder = value(kFolder);
  return c;
}

bool SaveWindowChoices(const WindowChoices& c, const QString& iniPath) {
  std::optional<IniDocument> doc = IniDocument::Load(iniPath);
  // Unlike loading, a file that cannot be loaded is not replaced by a fresh one: the save fails.
  if (!doc) return false;
  doc->SetValue(kSection, kPlace, QString::number(c.outputPlace));
  doc->SetValue(kSection, kFormat,
                c.format == OutputFormat::Bmp ? QStringLiteral("BMP") : QStringLiteral("JPEG"));
  doc->SetValue(kSection, kFileType, c.fileType);
  doc->SetValue(kSection, kJpegFlags, QString::number(c.jpegFlags));
  doc->SetValue(kSection, kKeepMetadata, IniBool(c.keepMetadata));
  // An empty folder leaves whatever Folder value the file already holds.
  if (!c.folder.isEmpty()) doc->SetValue(kSection, kFolder, c.folder);
  return doc->Save(iniPath);
}

}  // namespace ostrelay
