#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/FontSpec.h"
#include "platform/WinColor.h"

namespace ostrelay {

// The settings of the five marks, shared by the settings windows (which fill it), the marking
// run (which reads it) and the main window (which ticks a mark's box when its sign is 1). One
// instance lives as long as the program. Each sign counts the OKs of the mark's settings window
// since the program started; a run sets it to 1 or 0 from the mark's check box.
struct MarkSettings {
  // Signs.
  int16_t BarSign = 0;
  int16_t TLSign = 0;
  int16_t ILSign = 0;
  int16_t ImgWMSign = 0;
  int16_t TxtWMSign = 0;

  // Advertising bars.
  QString strBar1;  // top bar text; may hold labels
  QString strBar2;  // bottom bar text; may hold labels
  WinColor BarColor = 0;
  WinColor BarFontColor = 0;
  int16_t BarStyle = 0;    // 1 bars outside the picture (enlarging it), 2 inside
  QString BarFontPos;      // "0" left, "1" right, "2" centre
  QString BarFontName;
  float BarFontSize = 0;
  bool BarFontBold = false;
  bool BarFontItalic = false;
  bool BarFontStrikeThrough = false;
  bool BarFontUnderLine = false;
  int16_t Barnum = 0;      // 1 top, 2 bottom, 3 both

  // Image logo.
  QString ILPos;           // position code 0 to 8, as text
  int16_t ILX = 0;
  int16_t ILY = 0;
  QString ILFileName;
  WinColor ILMaskColor = 0;

  // Text logo.
  QString TLStr;
  WinColor TLcolor = 0;
  QString TLfontname;
  QString TLpos;           // position code 0 to 8, as text
  float TLfontsize = 0;
  bool TLfontbold = false;
  bool TLfontitalic = false;
  bool TLfontstrikethrough = false;
  bool TLfontunderline = false;
  int16_t TLx = 0;
  int16_t TLy = 0;

  // Image watermark.
  QString ImgWMpos;        // position code 0 to 9, as text
  int16_t ImgWMx = 0;
  int16_t ImgWMy = 0;
  QString ImgWMfilename;
  WinColor ImgWMmaskcolor = 0;
  int16_t ImgWMblend = 0;  // 1 to 255

  // Text watermark.
  int16_t TxtWMblend = 0;  // 1 to 255
  int16_t TxtWMx = 0;
  int16_t TxtWMy = 0;
  QString TxtWMstr;
  WinColor TxtWMcolor = 0;
  QString TxtWMfontname;
  QString TxtWMpos;        // position code 0 to 9, as text
  float TxtWMfontsize = 0;
  bool TxtWMfontbold = false;
  bool TxtWMfontitalic = false;
  bool TxtWMfontstrikethrough = false;
  bool TxtWMfontunderline = false;

  bool operator==(const MarkSettings&) const = default;

  // The fonts of the three text marks as one value each.
  FontSpec BarFont() const;
  FontSpec TextLogoFont() const;
  FontSpec TextWatermarkFont() const;
};

// Which marks are ticked on the main window.
struct MarkChecks {
  bool bar = false;             // BarChk
  bool textLogo = false;        // TLChk
  bool imageLogo = false;       // ILChk
  bool imageWatermark = false;  // IWMChk
  bool textWatermark = false;   // TWMChk
};

// The settings file of the program folder.
QString SettingsFilePath();

// Sets the five signs from the check boxes (1 ticked, 0 not) and writes the sign section and
// the section of every ticked mark to the settings file. Sections of marks not in use keep what
// an earlier run wrote. A file that cannot be written is not reported.
void SaveMarkSettings(MarkSettings& settings, const MarkChecks& checks, const QString& iniPath);
void SaveMarkSettings(MarkSettings& settings, const MarkChecks& checks);

// Reads settings in the format SaveMarkSettings writes: the signs, and the section of every mark
// whose sign is 1 (each of its keys must be there and hold a value of its kind). Empty, with the
// reason in `error`, when the file cannot be read or is malformed.
std::optional<MarkSettings> ReadMarkSettings(const QString& iniPath, QString* error = nullptr);

// The check boxes the main window ticks for the signs: a mark whose sign is exactly 1.
MarkChecks ChecksFromSigns(const MarkSettings& settings);

// Value formats of the settings file.
QString IniBool(bool value);          // "True" / "False"
QString IniColor(WinColor value);     // signed decimal
QString IniFloat(float value);        // shortest form: "9", "10.5"

}  // namespace ostrelay
