#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "labels/LabelPanel.h"

namespace ostrelay {

// The two switches of the label panel: "使用自定义标签(&L)" and "使用EXIF标签(&E)".
struct LabelSwitches {
  bool custom = true;  // LabelChk
  bool exif = true;    // EXIFChk
};

// Replaces the first occurrence of `tag` in `text` (case matters) by `value`; an empty tag is
// found at the start. A tag that starts beyond the 32767th character cannot be replaced: false,
// and the text stays as it was. No occurrence is no failure.
bool ReplaceFirst(QString& text, const QString& tag, const QString& value);

// Replaces the custom labels in `text`, in the order of the panel's list: each entry is selected
// as a click would, and its tag in the first box is replaced by its value in the second. An entry
// that fails is skipped. Afterwards the last entry is selected and shown.
void ApplyCustomLabels(QString& text, LabelPanel& panel);

// The custom labels as a run uses them: each entry's tag and value, in list order, read once
// as ApplyCustomLabels reads them (the panel is left with its last entry selected).
using CustomLabels = QList<std::pair<QString, QString>>;
CustomLabels TakeCustomLabels(LabelPanel& panel);
void ApplyCustomLabels(QString& text, const CustomLabels& labels);

// The texts of the nine EXIF labels of one picture, each on its own. A label without a text
// stays as typed: the picture has no such value (or an empty one), or its value forms no text,
// such as an exposure time beyond 16 bits or an f-number of 0/0. A picture that cannot be read,
// has no EXIF block or one whose walk fails has no text for any label.
struct ExifLabelValues {
  std::optional<QString> model, shutter, iso, aperture, date, time, make, height, width;
};
ExifLabelValues ReadExifLabelValues(const QString& picturePath);
// The same from the bytes of the picture file, already read.
ExifLabelValues ReadExifLabelValues(const QByteArray& fileBytes);
// Replaces each of the nine labels in `text` that has a text, one after the other. A label out of
// reach (see ReplaceFirst) stays as typed; the others are replaced all the same.
void ApplyExifLabels(QString& text, const ExifLabelValues& values);

// Replaces the nine EXIF labels in `text` from the EXIF block of the picture, as above.
void ApplyExifLabels(QString& text, const QString& picturePath);

// Replaces the labels of one mark text for one picture: the custom labels first, then the EXIF
// labels, each when its switch is on.
void ApplyLabels(const QString& picturePath, QString& text, LabelPanel& panel,
                 const LabelSwitches& switches);

}  // namespace ostrelay
