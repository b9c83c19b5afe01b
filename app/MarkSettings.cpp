#include "app/MarkSettings.h"

#include <QFileInfo>
#include <charconv>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"

namespace ostrelay {
namespace {

// The settings file's layout: sections in the order they are written, each with the sign that
// puts it in use and its keys in order. Writing and reading both go by this one table.
using Member = std::variant<int16_t MarkSettings::*, WinColor MarkSettings::*, float MarkSettings::*,
                            bool MarkSettings::*, QString MarkSettings::*>;
struct Key {
  const char* name;
  Member member;
};
struct Section {
  const char* name;
  int16_t MarkSettings::*sign;
  std::vector<Key> keys;
};

using M = MarkSettings;

const std::vector<Section>& Layout() {
  static const std::vector<Section> layout = {
      {"MyBar", &M::BarSign,
       {{"strBar1", &M::strBar1}, {"strBar2", &M::strBar2}, {"BarColor", &M::BarColor},
        {"BarFontColor", &M::BarFontColor}, {"BarStyle", &M::BarStyle},
        {"BarFontPos", &M::BarFontPos}, {"BarFontName", &M::BarFontName},
        {"BarFontSize", &M::BarFontSize}, {"BarFontBold", &M::BarFontBold},
        {"BarFontItalic", &M::BarFontItalic}, {"BarFontStrikeThrough", &M::BarFontStrikeThrough},
        {"BarFontUnderLine", &M::BarFontUnderLine}, {"Barnum", &M::Barnum}}},
      {"ImgLogo", &M::ILSign,
       {{"ILPos", &M::ILPos}, {"ILX", &M::ILX}, {"ILY", &M::ILY}, {"ILFileName", &M::ILFileName},
        {"ILMaskColor", &M::ILMaskColor}}},
      {"TxtLogo", &M::TLSign,
       {{"TLStr", &M::TLStr}, {"TLcolor", &M::TLcolor}, {"TLfontname", &M::TLfontname},
        {"TLpos", &M::TLpos}, {"TLfontsize", &M::TLfontsize}, {"TLfontbold", &M::TLfontbold},
        {"TLfontitalic", &M::TLfontitalic}, {"TLfontstrikethrough", &M::TLfontstrikethrough},
        {"TLfontunderline", &M::TLfontunderline}, {"TLx", &M::TLx}, {"TLy", &M::TLy}}},
      {"ImgWM", &M::ImgWMSign,
       {{"ImgWMpos", &M::ImgWMpos}, {"ImgWMx", &M::ImgWMx}, {"ImgWMy", &M::ImgWMy},
        {"ImgWMfilename", &M::ImgWMfilename}, {"ImgWMmaskcolor", &M::ImgWMmaskcolor},
        {"ImgWMblend", &M::ImgWMblend}}},
      {"TxtWM", &M::TxtWMSign,
       {{"TxtWMblend", &M::TxtWMblend}, {"TxtWMx", &M::TxtWMx}, {"TxtWMy", &M::TxtWMy},
        {"TxtWMstr", &M::TxtWMstr}, {"TxtWMcolor", &M::TxtWMcolor},
        {"TxtWMfontname", &M::TxtWMfontname}, {"TxtWMpos", &M::TxtWMpos},
        {"TxtWMfontsize", &M::TxtWMfontsize}, {"TxtWMfontbold", &M::TxtWMfontbold},
        {"TxtWMfontitalic", &M::TxtWMfontitalic},
        {"TxtWMfontstrikethrough", &M::TxtWMfontstrikethrough},
        {"TxtWMfontunderline", &M::TxtWMfontunderline}}},
  };
  return layout;
}

// The sign section lists the signs in its own order.
const std::vector<Key>& SignKeys() {
  static const std::vector<Key> keys = {{"BarSign", &M::BarSign},
                                        {"TLSign", &M::TLSign},
                                        {"ImgWMSign", &M::ImgWMSign},
                                        {"TxtWMSign", &M::TxtWMSign},
                                        {"ILSign", &M::ILSign}};
  return keys;
}

const QString kSignSection = QStringLiteral("SIGN");

QString Format(const MarkSettings& s, const Member& member) {
  return std::visit(
      [&s](auto m) -> QString {
        using T = std::remove_cvref_t<decltype(s.*m)>;
        if constexpr (std::is_same_v<T, int16_t>) return QString::number(s.*m);
        else if constexpr (std::is_same_v<T, WinColor>) return IniColor(s.*m);
        else if constexpr (std::is_same_v<T, float>) return IniFloat(s.*m);
        else if constexpr (std::is_same_v<T, bool>) return IniBool(s.*m);
        else return s.*m;
      },
      member);
}

bool Parse(MarkSettings& s, const Member& member, const QString& text) {
  return std::visit(
      [&s, &text](auto m) -> bool {
        using T = std::remove_cvref_t<decltype(s.*m)>;
        bool ok = true;
        if constexpr (std::is_same_v<T, int16_t>) {
          const int v = text.toInt(&ok);
          ok = ok && v >= INT16_MIN && v <= INT16_MAX;
          if (ok) s.*m = static_cast<int16_t>(v);
        } else if constexpr (std::is_same_v<T, WinColor>) {
          const int32_t v = text.toInt(&ok);
          if (ok) s.*m = static_cast<WinColor>(v);
        } else if constexpr (std::is_same_v<T, float>) {
          const float v = text.toFloat(&ok);
          if (ok) s.*m = v;
        } else if constexpr (std::is_same_v<T, bool>) {
          ok = text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
               text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
          if (ok) s.*m = text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        } else {
          s.*m = text;
        }
        return ok;
      },
      member);
}

void WriteKeys(IniDocument& doc, const QString& section, const MarkSettings& s,
               const std::vector<Key>& keys) {
  for (const Key& key : keys) doc.SetValue(section, QLatin1String(key.name), Format(s, key.member));
}

// Reads the keys of one section; the first key that is missing or malformed is the error.
bool ReadKeys(const IniDocument& doc, const QString& section, MarkSettings& s,
              const std::vector<Key>& keys, QString* error) {
  for (const Key& key : keys) {
    const std::optional<QString> text = doc.Value(section, QLatin1String(key.name));
    if (!text) {
      if (error) *error = QStringLiteral("[%1] has no key %2").arg(section, QLatin1String(key.name));
      return false;
    }
    if (!Parse(s, key.member, *text)) {
      if (error)
        *error = QStringLiteral("[%1] %2=%3 is not a valid value")
                     .arg(section, QLatin1String(key.name), *text);
      return false;
    }
  }
  return true;
}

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
  WriteKeys(*doc, kSignSection, s, SignKeys());
  for (const Section& section : Layout())
    if (s.*section.sign == 1) WriteKeys(*doc, QLatin1String(section.name), s, section.keys);
  doc->Save(iniPath);
}

std::optional<MarkSettings> ReadMarkSettings(const QString& iniPath, QString* error) {
  if (!QFileInfo(iniPath).isFile()) {
    if (error) *error = QStringLiteral("%1 is not a file").arg(iniPath);
    return std::nullopt;
  }
  const std::optional<IniDocument> doc = IniDocument::Load(iniPath);
  if (!doc) {
    if (error) *error = QStringLiteral("%1 cannot be read").arg(iniPath);
    return std::nullopt;
  }
  MarkSettings s;
  if (!ReadKeys(*doc, kSignSection, s, SignKeys(), error)) return std::nullopt;
  for (const Section& section : Layout())
    if (s.*section.sign == 1 && !ReadKeys(*doc, QLatin1String(section.name), s, section.keys, error))
      return std::nullopt;
  return s;
}

MarkChecks ChecksFromSigns(const MarkSettings& s) {
  return {s.BarSign == 1, s.TLSign == 1, s.ILSign == 1, s.ImgWMSign == 1, s.TxtWMSign == 1};
}

void SaveMarkSettings(MarkSettings& settings, const MarkChecks& checks) {
  SaveMarkSettings(settings, checks, SettingsFilePath());
}

}  // namespace ostrelay
