#include "app/MarkSettings.h"

#include <charconv>
#include <initializer_list>
#include <utility>

#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"

namespace ostrelay {
namespace {

using KeyValues = std::initializer_list<std::pair<const char*, QString>>;

void WriteSection(IniDocument& doc, const char* section, KeyValues keys) {
  for (const auto& [key, value] : keys)
    doc.SetValue(QLatin1String(section), QLatin1String(key), value);
}

QString Num(int16_t v) { return QString::number(v); }

}  // namespace

FontSpec MarkSettings::BarFont() const {
  return {BarFontName, BarFontSize, BarFontBold, BarFontItalic, BarFontStrikeThrough, BarFontUnderLine};
}

FontSpec MarkSettings::TextLogoFont() const {
  return {TLfontname, TLfontsize, TLfontbold, TLfontitalic, TLfontstrikethrough, TLfontunderline};
}

FontSpec MarkSettings::TextWatermarkFont() const {
  return {TxtWMfontname,          TxtWMfontsize,         TxtWMfontbold, TxtWMfontitalic,
          TxtWMfontstrikethrough, TxtWMfontunderline};
}

QString IniBool(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

QString IniColor(WinColor value) { return QString::number(static_cast<int32_t>(value)); }

QString IniFloat(float value) {
  char buffer[32];
  // The shortest text that reads back as the same float: 10.5, 9, 10.3 (not 10.3000002).
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString SettingsFilePath() { return ProgramFolder() + QStringLiteral("/Ostrel.ini"); }

void SaveMarkSettings(MarkSettings& s, const MarkChecks& checks, const QString& iniPath) {
  s.BarSign = checks.bar ? 1 : 0;
  s.TLSign = checks.textLogo ? 1 : 0;
  s.ILSign = checks.imageLogo ? 1 : 0;
  s.ImgWMSign = checks.imageWatermark ? 1 : 0;
  s.TxtWMSign = checks.textWatermark ? 1 : 0;

  // All keys go into one document and the file is written once, with the same result as
  // writing them key by key.
  std::optional<IniDocument> doc = IniDocument::Load(iniPath);
  if (!doc) return;  // a file we cannot read is not overwritten

  WriteSection(*doc, "SIGN", {{"BarSign", Num(s.BarSign)},
                              {"TLSign", Num(s.TLSign)},
                              {"ImgWMSign", Num(s.ImgWMSign)},
                              {"TxtWMSign", Num(s.TxtWMSign)},
                              {"ILSign", Num(s.ILSign)}});
  if (s.BarSign == 1)
    WriteSection(*doc, "MyBar", {{"strBar1", s.strBar1},
                                 {"strBar2", s.strBar2},
                                 {"BarColor", IniColor(s.BarColor)},
                                 {"BarFontColor", IniColor(s.BarFontColor)},
                                 {"BarStyle", Num(s.BarStyle)},
                                 {"BarFontPos", s.BarFontPos},
                                 {"BarFontName", s.BarFontName},
                                 {"BarFontSize", IniFloat(s.BarFontSize)},
                                 {"BarFontBold", IniBool(s.BarFontBold)},
                                 {"BarFontItalic", IniBool(s.BarFontItalic)},
                                 {"BarFontStrikeThrough", IniBool(s.BarFontStrikeThrough)},
                                 {"BarFontUnderLine", IniBool(s.BarFontUnderLine)},
                                 {"Barnum", Num(s.Barnum)}});
  if (s.ILSign == 1)
    WriteSection(*doc, "ImgLogo", {{"ILPos", s.ILPos},
                                   {"ILX", Num(s.ILX)},
                                   {"ILY", Num(s.ILY)},
                                   {"ILFileName", s.ILFileName},
                                   {"ILMaskColor", IniColor(s.ILMaskColor)}});
  if (s.TLSign == 1)
    WriteSection(*doc, "TxtLogo", {{"TLStr", s.TLStr},
                                   {"TLcolor", IniColor(s.TLcolor)},
                                   {"TLfontname", s.TLfontname},
                                   {"TLpos", s.TLpos},
                                   {"TLfontsize", IniFloat(s.TLfontsize)},
                                   {"TLfontbold", IniBool(s.TLfontbold)},
                                   {"TLfontitalic", IniBool(s.TLfontitalic)},
                                   {"TLfontstrikethrough", IniBool(s.TLfontstrikethrough)},
                                   {"TLfontunderline", IniBool(s.TLfontunderline)},
                                   {"TLx", Num(s.TLx)},
                                   {"TLy", Num(s.TLy)}});
  if (s.ImgWMSign == 1)
    WriteSection(*doc, "ImgWM", {{"ImgWMpos", s.ImgWMpos},
                                 {"ImgWMx", Num(s.ImgWMx)},
                                 {"ImgWMy", Num(s.ImgWMy)},
                                 {"ImgWMfilename", s.ImgWMfilename},
                                 {"ImgWMmaskcolor", IniColor(s.ImgWMmaskcolor)},
                                 {"ImgWMblend", Num(s.ImgWMblend)}});
  if (s.TxtWMSign == 1)
    WriteSection(*doc, "TxtWM", {{"TxtWMblend", Num(s.TxtWMblend)},
                                 {"TxtWMx", Num(s.TxtWMx)},
                                 {"TxtWMy", Num(s.TxtWMy)},
                                 {"TxtWMstr", s.TxtWMstr},
                                 {"TxtWMcolor", IniColor(s.TxtWMcolor)},
                                 {"TxtWMfontname", s.TxtWMfontname},
                                 {"TxtWMpos", s.TxtWMpos},
                                 {"TxtWMfontsize", IniFloat(s.TxtWMfontsize)},
                                 {"TxtWMfontbold", IniBool(s.TxtWMfontbold)},
                                 {"TxtWMfontitalic", IniBool(s.TxtWMfontitalic)},
                                 {"TxtWMfontstrikethrough", IniBool(s.TxtWMfontstrikethrough)},
                                 {"TxtWMfontunderline", IniBool(s.TxtWMfontunderline)}});
  doc->Save(iniPath);
}

void SaveMarkSettings(MarkSettings& settings, const MarkChecks& checks) {
  SaveMarkSettings(settings, checks, SettingsFilePath());
}

}  // namespace ostrelay
