/*
 * Reads and writes the mark settings file through one table. Layout lists each mark's section with
 * the sign that puts it in use and its keys, and each key is tied to a settings member by the two
 * accessors At builds. Saving sets the five signs from the check boxes, writes [SIGN], then writes
 * each section whose sign is 1. Reading takes [SIGN] first, then only the sections whose sign is
 * 1, and fails on the first key that is missing or malformed. Format and Parse turn each of the
 * five value kinds into the file's text and back.
 */
#include "app/MarkSettings.h"

#include <QFileInfo>
#include <charconv>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"

namespace ostrelay {
namespace {

// Where a key's value lives in the settings record, as the two accessors that reach it: one to
// read it for writing the file, one to set it when reading the file.
template <typename T>
struct Field {
  // Plain function pointers: the lambdas MakeField makes capture nothing, so they convert to them
  // and the table holds them by value.
  const T& (*get)(const MarkSettings&);
  T& (*set)(MarkSettings&);
};

// The field at the end of a path of members: At<&M::textLogo, &Txt::font, &Font::name> is
// `settings.textLogo.font.name`.
template <auto... path>
constexpr auto MakeField() {
  using T = std::remove_cvref_t<decltype((std::declval<MarkSettings&>() .* ... .* path))>;
  // The fold applies the member pointers left to right: for At<&M::bars, &Bar::font, &Font::name>
  // it reaches s.bars.font.name, and T is that member's type without const or reference.
  return Field<T>{[](const MarkSettings& s) -> const T& { return (s .* ... .* path); },
                  [](MarkSettings& s) -> T& { return (s .* ... .* path); }};
}
// A variable template, so the field of each path is made once, as a constant.
template <auto... path>
constexpr auto At = MakeField<path...>();

// The settings file's layout: sections in the order they are written, each with the sign that
// puts it in use and its keys in order. Writing and reading both go by this one table.
using Member =
    std::variant<Field<int16_t>, Field<WinColor>, Field<float>, Field<bool>, Field<QString>>;
struct Key {
  const char* name;
  Member member;
};
// sign is the member checked before the section: only a value of exactly 1 lets its keys be
// written or read.
struct Section {
  const char* name;
  Field<int16_t> sign;
  std::vector<Key> keys;
};

using M = MarkSettings;
using Signs = MarkSigns;
using Bar = BarSettings;
using Txt = TextMarkSettings;
using Img = ImageMarkSettings;
using Font = FontSpec;

// Built on the first call and kept; a function-local static is initialised once, also when two
// threads reach it first. Keys are written and read in the listed order, so the first bad key in
// that order is the one reported.
const std::vector<Section>& Layout() {
  static const std::vector<Section> layout = {
      {"MyBar", At<&M::signs, &Signs::bar>,
       {{"strBar1", At<&M::bars, &Bar::topText>},
        {"strBar2", At<&M::bars, &Bar::bottomText>},
        {"BarColor", At<&M::bars, &Bar::colour>},
        {"BarFontColor", At<&M::bars, &Bar::textColour>},
        {"BarStyle", At<&M::bars, &Bar::style>},
        {"BarFontPos", At<&M::bars, &Bar::textPosition>},
        {"BarFontName", At<&M::bars, &Bar::font, &Font::name>},
        {"BarFontSize", At<&M::bars, &Bar::font, &Font::sizePt>},
        {"BarFontBold", At<&M::bars, &Bar::font, &Font::bold>},
        {"BarFontItalic", At<&M::bars, &Bar::font, &Font::italic>},
        {"BarFontStrikeThrough", At<&M::bars, &Bar::font, &Font::strikeThrough>},
        {"BarFontUnderLine", At<&M::bars, &Bar::font, &Font::underline>},
        {"Barnum", At<&M::bars, &Bar::count>}}},
      {"ImgLogo", At<&M::signs, &Signs::imageLogo>,
       {{"ILPos", At<&M::imageLogo, &Img::position>},
        {"ILX", At<&M::imageLogo, &Img::x>},
        {"ILY", At<&M::imageLogo, &Img::y>},
        {"ILFileName", At<&M::imageLogo, &Img::picturePath>},
        {"ILMaskColor", At<&M::imageLogo, &Img::maskColour>}}},
      {"TxtLogo", At<&M::signs, &Signs::textLogo>,
       {{"TLStr", At<&M::textLogo, &Txt::text>},
        {"TLcolor", At<&M::textLogo, &Txt::colour>},
        {"TLfontname", At<&M::textLogo, &Txt::font, &Font::name>},
        {"TLpos", At<&M::textLogo, &Txt::position>},
        {"TLfontsize", At<&M::textLogo, &Txt::font, &Font::sizePt>},
        {"TLfontbold", At<&M::textLogo, &Txt::font, &Font::bold>},
        {"TLfontitalic", At<&M::textLogo, &Txt::font, &Font::italic>},
        {"TLfontstrikethrough", At<&M::textLogo, &Txt::font, &Font::strikeThrough>},
        {"TLfontunderline", At<&M::textLogo, &Txt::font, &Font::underline>},
        {"TLx", At<&M::textLogo, &Txt::x>},
        {"TLy", At<&M::textLogo, &Txt::y>}}},
      {"ImgWM", At<&M::signs, &Signs::imageWatermark>,
       {{"ImgWMpos", At<&M::imageWatermark, &Img::position>},
        {"ImgWMx", At<&M::imageWatermark, &Img::x>},
        {"ImgWMy", At<&M::imageWatermark, &Img::y>},
        {"ImgWMfilename", At<&M::imageWatermark, &Img::picturePath>},
        {"ImgWMmaskcolor", At<&M::imageWatermark, &Img::maskColour>},
        {"ImgWMblend", At<&M::imageWatermark, &Img::blend>}}},
      {"TxtWM", At<&M::signs, &Signs::textWatermark>,
       {{"TxtWMblend", At<&M::textWatermark, &Txt::blend>},
        {"TxtWMx", At<&M::textWatermark, &Txt::x>},
        {"TxtWMy", At<&M::textWatermark, &Txt::y>},
        {"TxtWMstr", At<&M::textWatermark, &Txt::text>},
        {"TxtWMcolor", At<&M::textWatermark, &Txt::colour>},
        {"TxtWMfontname", At<&M::textWatermark, &Txt::font, &Font::name>},
        {"TxtWMpos", At<&M::textWatermark, &Txt::position>},
        {"TxtWMfontsize", At<&M::textWatermark, &Txt::font, &Font::sizePt>},
        {"TxtWMfontbold", At<&M::textWatermark, &Txt::font, &Font::bold>},
        {"TxtWMfontitalic", At<&M::textWatermark, &Txt::font, &Font::italic>},
        {"TxtWMfontstrikethrough", At<&M::textWatermark, &Txt::font, &Font::strikeThrough>},
        {"TxtWMfontunderline", At<&M::textWatermark, &Txt::font, &Font::underline>}}},
  };
  return layout;
}

// The sign section lists the signs in its own order.
const std::vector<Key>& SignKeys() {
  // Written first on save and read first on load, because which other sections are used depends on
  // these values.
  static const std::vector<Key> keys = {{"BarSign", At<&M::signs, &Signs::bar>},
                                        {"TLSign", At<&M::signs, &Signs::textLogo>},
                                        {"ImgWMSign", At<&M::signs, &Signs::imageWatermark>},
                                        {"TxtWMSign", At<&M::signs, &Signs::textWatermark>},
                                        {"ILSign", At<&M::signs, &Signs::imageLogo>}};
  return keys;
}

const QString kSignSection = QStringLiteral("SIGN");

// std::visit calls the lambda for the kind of field the variant holds, and if constexpr keeps only
// that kind's branch: true becomes "True", 10.5f becomes "10.5", and a string goes out as it is.
QString Format(const MarkSettings& s, const Member& member) {
  return std::visit(
      [&s](const auto& field) -> QString {
        const auto& value = field.get(s);
        using T = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<T, int16_t>) return QString::number(value);
        else if constexpr (std::is_same_v<T, WinColor>) return IniColor(value);
        else if constexpr (std::is_same_v<T, float>) return IniFloat(value);
        else if constexpr (std::is_same_v<T, bool>) return IniBool(value);
        else return value;
      },
      member);
}

bool Parse(MarkSettings& s, const Member& member, const QString& text) {
  return std::visit(
      [&s, &text](const auto& field) -> bool {
        // The member is written only when the text is valid for its kind, so a bad key leaves the
        // member as it was.
        auto& value = field.set(s);
        using T = std::remove_cvref_t<decltype(value)>;
        bool ok = true;
        if constexpr (std::is_same_v<T, int16_t>) {
          const int v = text.toInt(&ok);
          // Read as int and then range-checked: "40000" parses, but it is over 32767 and fails.
          ok = ok && v >= INT16_MIN && v <= INT16_MAX;
          if (ok) value = static_cast<int16_t>(v);
        } else if constexpr (std::is_same_v<T, WinColor>) {
          // Read back as signed 32-bit decimal, the form IniColor writes: "-1" parses.
          const int32_t v = text.toInt(&ok);
          if (ok) value = static_cast<WinColor>(v);
        } else if constexpr (std::is_same_v<T, float>) {
          const float v = text.toFloat(&ok);
          if (ok) value = v;
        } else if constexpr (std::is_same_v<T, bool>) {
          // Only "True" and "False" are accepted, in any case: "true" and "FALSE" read, but "1"
          // fails.
          ok = text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
               text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
          if (ok) value = text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        } else {
          // Any text is a valid string, the empty one included.
          value = text;
        }
        return ok;
      },
      member);
}

void WriteKeys(IniDocument& doc, const QString& section, const MarkSettings& s,
               const std::vector<Key>& keys) {
  // Each key of the list is set, so a section written here holds every key ReadKeys will ask for.
  for (const Key& key : keys) doc.SetValue(section, QLatin1String(key.name), Format(s, key.member));
}

// Reads the keys of one section; the first key that is missing or malformed is the error.
bool ReadKeys(const IniDocument& doc, const QString& section, MarkSettings& s,
              const std::vector<Key>& keys, QString* error) {
  for (const Key& key : keys) {
    const std::optional<QString> text = doc.Value(section, QLatin1String(key.name));
    // A missing key and a malformed value get different messages, each naming the section and key.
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

QString IniBool(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Cast to int32 first, so the colour is written as signed decimal, the form Parse reads back.
QString IniColor(WinColor value) { return QString::number(static_cast<int32_t>(value)); }

QString IniFloat(float value) {
  char buffer[32];
  // The shortest text that reads back as the same float: 10.5, 9, 10.3 (not 10.3000002).
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString SettingsFilePath() { return ProgramFolder() + QStringLiteral("/Ostrel.ini"); }

void SaveMarkSettings(MarkSettings& s, const MarkChecks& checks, const QString& iniPath) {
  // The signs are set before writing, so both [SIGN] and the choice of sections follow the check
  // boxes.
  s.signs.bar = checks.bar ? 1 : 0;
  s.signs.textLogo = checks.textLogo ? 1 : 0;
  s.signs.imageLogo = checks.imageLogo ? 1 : 0;
  s.signs.imageWatermark = checks.imageWatermark ? 1 : 0;
  s.signs.textWatermark = checks.textWatermark ? 1 : 0;

  // All keys go into one document and the file is written once, with the same result as
  // writing them key by key.
  std::optional<IniDocument> doc = IniDocument::Load(iniPath);
  if (!doc) return;  // a file we cannot read is not overwritten
  WriteKeys(*doc, kSignSection, s, SignKeys());
  for (const Section& section : Layout())
    if (section.sign.get(s) == 1) WriteKeys(*doc, QLatin1String(section.name), s, section.keys);
  doc->Save(iniPath);
}

std::optional<MarkSettings> ReadMarkSettings(const QString& iniPath, QString* error) {
  // Checked first, so a path that is not a file gets its own message rather than a read error.
  if (!QFileInfo(iniPath).isFile()) {
    if (error) *error = QStringLiteral("%1 is not a file").arg(iniPath);
    return std::nullopt;
  }
  const std::optional<IniDocument> doc = IniDocument::Load(iniPath);
  if (!doc) {
    if (error) *error = QStringLiteral("%1 cannot be read").arg(iniPath);
    return std::nullopt;
  }
  // Starts from the defaults; members of sections whose sign is not 1 keep them.
  MarkSettings s;
  // An error in the sign section stops the read before any mark section is looked at.
  if (!ReadKeys(*doc, kSignSection, s, SignKeys(), error)) return std::nullopt;
  for (const Section& section : Layout())
    if (section.sign.get(s) == 1 &&
        !ReadKeys(*doc, QLatin1String(section.name), s, section.keys, error))
      return std::nullopt;
  return s;
}

MarkChecks ChecksFromSigns(const MarkSettings& s) {
  const MarkSigns& signs = s.signs;
  // Exactly 1 ticks a mark: a sign of 2 ticks nothing, and its section is also neither read nor
  // written.
  return {signs.bar == 1, signs.textLogo == 1, signs.imageLogo == 1, signs.imageWatermark == 1,
          signs.textWatermark == 1};
}

// Writes to Ostrel.ini in the program folder.
void SaveMarkSettings(MarkSettings& settings, const MarkChecks& checks) {
  SaveMarkSettings(settings, checks, SettingsFilePath());
}

}  // namespace ostrelay
