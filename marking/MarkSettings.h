#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "render/Marks.h"

namespace ostrelay {

// One sign per mark: how often the mark's settings window took OK since the program started;
// a run sets it to 1 or 0 from the mark's check box.
struct MarkSigns {
  int16_t bar = 0;
  int16_t textLogo = 0;
  int16_t imageLogo = 0;
  int16_t imageWatermark = 0;
  int16_t textWatermark = 0;

  bool operator==(const MarkSigns&) const = default;
};

// One flag per mark, as the main window's check boxes tick them.
struct MarkChecks {
  bool bar = false;             // BarChk
  bool textLogo = false;        // TLChk
  bool imageLogo = false;       // ILChk
  bool imageWatermark = false;  // IWMChk
  bool textWatermark = false;   // TWMChk

  bool operator==(const MarkChecks&) const = default;
};

// The settings of the five marks, shared by the settings windows (which fill it), the marking
// run (which reads it) and the main window (which ticks a mark's box when its sign is 1). One
// instance lives as long as the program.
struct MarkSettings {
  MarkSigns signs;
  BarSettings bars;
  TextMarkSettings textLogo;
  TextMarkSettings textWatermark;
  ImageMarkSettings imageLogo;
  ImageMarkSettings imageWatermark;
  // The marks whose settings the record holds: stored by a settings window's OK or read back
  // from a settings file. Their windows open on these values, and the file keeps them.
  MarkChecks held;

  bool operator==(const MarkSettings&) const = default;
};

// The settings file of the program folder.
QString SettingsFilePath();

// Sets the five signs from the check boxes (1 ticked, 0 not) and writes the sign section and
// the section of every ticked or held mark to the settings file. Sections of other marks keep
// what an earlier run wrote. A file that cannot be written is not reported.
void SaveMarkSettings(MarkSettings& settings, const MarkChecks& checks, const QString& iniPath);
void SaveMarkSettings(MarkSettings& settings, const MarkChecks& checks);

// Writes the sign section from the check boxes and the section of every held or ticked mark,
// leaving the record as it is: what a settings window's OK, a changed tick and a saved preset
// write. A ticked mark the record does not hold keeps the section the file has. False when the
// file could not be written.
bool StoreMarkSettings(const MarkSettings& settings, const MarkChecks& checks,
                       const QString& iniPath);

// The same as a file of its own, a preset: written whole and atomically, replacing the file.
bool SaveMarkPreset(const MarkSettings& settings, const MarkChecks& checks, const QString& path);

// Reads back what a settings file holds, key by key, into `settings`: the five signs, and the
// section of every mark the file has, which the record then holds. A key that is missing or
// cannot be read keeps the value `settings` had; the rest still loads. False when the file is
// missing or cannot be read (`settings` is then unchanged).
bool LoadMarkSettings(MarkSettings& settings, const QString& iniPath);

// The mark pictures of held or ticked image marks that are named but not found, each once.
QStringList MissingMarkPictures(const MarkSettings& settings, const MarkChecks& checks);

// Reads settings in the format SaveMarkSettings writes: the signs, and the section of every mark
// whose sign is 1 (each of its keys must be there and hold a value of its kind; the choice of
// fitting the picture's width may be missing, and is then off). Empty, with the reason in
// `error`, when the file cannot be read or is malformed.
std::optional<MarkSettings> ReadMarkSettings(const QString& iniPath, QString* error = nullptr);

// Why the settings of a ticked mark cannot be drawn: first a mark with nothing to draw (a text
// mark without text, an image mark without a picture), named as the main window names it;
// then a value as "[section] key=value" and the range it must keep (font sizes 1 to 1638
// points, position codes, blends 1 to 255, bar counts 1 to 3, an image mark's width 1 to 100 %
// when it fits the picture's width). Empty when every ticked mark can be drawn.
QString CheckMarkSettings(const MarkSettings& settings, const MarkChecks& checks);

// Why the picture of a ticked image mark cannot be used, naming the mark and the picture: it is
// not there, or it cannot be read as a picture. Empty when every ticked image mark's can.
QString CheckMarkPictures(const MarkSettings& settings, const MarkChecks& checks);

// The check boxes the main window ticks for the signs: a mark whose sign is exactly 1.
MarkChecks ChecksFromSigns(const MarkSettings& settings);

// The folder the last run marked its pictures in, kept in the settings file in a section of its
// own beside the marks' sections ("[LastRun]", "Folder="). Saving keeps every other line of the
// file; a file that cannot be read or written is left alone. Reading gives an empty text when
// nothing was kept.
void SaveLastRunFolder(const QString& folder, const QString& iniPath);
QString LastRunFolder(const QString& iniPath);

// Value formats of the settings file.
QString IniBool(bool value);       // "True" / "False"
QString IniColor(WinColor value);  // signed decimal
QString IniFloat(float value);     // shortest form: "9", "10.5"

}  // namespace ostrelay
