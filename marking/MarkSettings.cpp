#include "marking/MarkSettings.h"

#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/IniFile.h"
#include "platform/PictureBox.h"
#include "platform/ProgramFolder.h"

namespace ostrelay {
namespace {

// Where a key's value lives in the settings record, as the two accessors that reach it: one to
// read it for writing the file, one to set it when reading the file.
template <typename T>
struct Field {
  const T& (*get)(const MarkSettings&);
  T& (*set)(MarkSettings&);
};

// The field at the end of a path of members: At<&M::textLogo, &Txt::font, &Font::name> is
// `settings.textLogo.font.name`.
template <auto... path>
constexpr auto MakeField() {
  using T = std::remove_cvref_t<decltype((std::declval<MarkSettings&>().*....*path))>;
  return Field<T>{[](const MarkSettings& s) -> const T& { return (s.*....*path); },
                  [](MarkSettings& s) -> T& { return (s.*....*path); }};
}
template <auto... path>
constexpr auto At = MakeField<path...>();

// The settings file's layout: sections in the order they are written, each with the sign that
// puts it in use and its keys in order. Writing and reading both go by this one table.
using Member =
    std::variant<Field<int16_t>, Field<WinColor>, Field<float>, Field<bool>, Field<QString>>;
// What a value must be for its mark to be drawn: a number within [min, max], a text that is not
// blank, or the path of a picture that is there.
struct Limits {
  double min = 0;
  double max = 0;
  bool ranged = false;
  bool required = false;
  bool picture = false;
};
constexpr Limits kFontSize{1, 1638, true};
// The places the drawing knows; the logos' windows offer 0 to 8, but a 9 (centre) draws too.
constexpr Limits kPosition{0, 9, true};
constexpr Limits kBlend{1, 255, true};
constexpr Limits kBarCount{1, 3, true};
constexpr Limits kMarkText{0, 0, false, true};
constexpr Limits kPicture{0, 0, false, true, true};
constexpr Limits kWidthPercent{1, 100, true};

struct Key {
  const char* name;
  Member member;
  Limits limits = {};
  // A key that files written before it was added lack: missing, it keeps its default.
  bool optional = false;
  // The choice the limits count under, when they count only while it is made.
  const Field<bool>* onlyWith = nullptr;
};
struct Section {
  const char* name;
  const char* caption;  // the mark as the main window names it
  Field<int16_t> sign;
  std::vector<Key> keys;
  bool MarkChecks::*ticked = nullptr;  // the check box that puts the mark in use
};

// The marks flagged in either set.
MarkChecks Either(const MarkChecks& a, const MarkChecks& b) {
  return {a.bar || b.bar, a.textLogo || b.textLogo, a.imageLogo || b.imageLogo,
          a.imageWatermark || b.imageWatermark, a.textWatermark || b.textWatermark};
}

// A mark's flag in a set of flags.
bool Flag(const MarkChecks& checks, const Section& section) {
  return checks.*section.ticked;
}

using M = MarkSettings;
using Signs = MarkSigns;
using Bar = BarSettings;
using Txt = TextMarkSettings;
using Img = ImageMarkSettings;
using Font = FontSpec;

const std::vector<Section>& Layout() {
  static const std::vector<Section> layout = {
      {"MyBar",
       "广告条",
       At<&M::signs, &Signs::bar>,
       {{"strBar1", At<&M::bars, &Bar::topText>},
        {"strBar2", At<&M::bars, &Bar::bottomText>},
        {"BarColor", At<&M::bars, &Bar::colour>},
        {"BarFontColor", At<&M::bars, &Bar::textColour>},
        {"BarStyle", At<&M::bars, &Bar::style>},
        {"BarFontPos", At<&M::bars, &Bar::textPosition>},
        {"BarFontName", At<&M::bars, &Bar::font, &Font::name>},
        {"BarFontSize", At<&M::bars, &Bar::font, &Font::sizePt>, kFontSize},
        {"BarFontBold", At<&M::bars, &Bar::font, &Font::bold>},
        {"BarFontItalic", At<&M::bars, &Bar::font, &Font::italic>},
        {"BarFontStrikeThrough", At<&M::bars, &Bar::font, &Font::strikeThrough>},
        {"BarFontUnderLine", At<&M::bars, &Bar::font, &Font::underline>},
        {"Barnum", At<&M::bars, &Bar::count>, kBarCount},
        {"BarFitWidth", At<&M::bars, &Bar::fitWidth>, {}, true}},
       &MarkChecks::bar},
      {"ImgLogo",
       "图片LOGO",
       At<&M::signs, &Signs::imageLogo>,
       {{"ILPos", At<&M::imageLogo, &Img::position>, kPosition},
        {"ILX", At<&M::imageLogo, &Img::x>},
        {"ILY", At<&M::imageLogo, &Img::y>},
        {"ILFileName", At<&M::imageLogo, &Img::picturePath>, kPicture},
        {"ILMaskColor", At<&M::imageLogo, &Img::maskColour>},
        {"ILFitWidth", At<&M::imageLogo, &Img::fitWidth>, {}, true},
        {"ILWidthPercent", At<&M::imageLogo, &Img::widthPercent>, kWidthPercent, true,
         &At<&M::imageLogo, &Img::fitWidth>}},
       &MarkChecks::imageLogo},
      {"TxtLogo",
       "文字LOGO",
       At<&M::signs, &Signs::textLogo>,
       {{"TLStr", At<&M::textLogo, &Txt::text>, kMarkText},
        {"TLcolor", At<&M::textLogo, &Txt::colour>},
        {"TLfontname", At<&M::textLogo, &Txt::font, &Font::name>},
        {"TLpos", At<&M::textLogo, &Txt::position>, kPosition},
        {"TLfontsize", At<&M::textLogo, &Txt::font, &Font::sizePt>, kFontSize},
        {"TLfontbold", At<&M::textLogo, &Txt::font, &Font::bold>},
        {"TLfontitalic", At<&M::textLogo, &Txt::font, &Font::italic>},
        {"TLfontstrikethrough", At<&M::textLogo, &Txt::font, &Font::strikeThrough>},
        {"TLfontunderline", At<&M::textLogo, &Txt::font, &Font::underline>},
        {"TLx", At<&M::textLogo, &Txt::x>},
        {"TLy", At<&M::textLogo, &Txt::y>},
        {"TLfitwidth", At<&M::textLogo, &Txt::fitWidth>, {}, true}},
       &MarkChecks::textLogo},
      {"ImgWM",
       "图片水印",
       At<&M::signs, &Signs::imageWatermark>,
       {{"ImgWMpos", At<&M::imageWatermark, &Img::position>, kPosition},
        {"ImgWMx", At<&M::imageWatermark, &Img::x>},
        {"ImgWMy", At<&M::imageWatermark, &Img::y>},
        {"ImgWMfilename", At<&M::imageWatermark, &Img::picturePath>, kPicture},
        {"ImgWMmaskcolor", At<&M::imageWatermark, &Img::maskColour>},
        {"ImgWMblend", At<&M::imageWatermark, &Img::blend>, kBlend},
        {"ImgWMfitwidth", At<&M::imageWatermark, &Img::fitWidth>, {}, true},
        {"ImgWMwidthpercent", At<&M::imageWatermark, &Img::widthPercent>, kWidthPercent, true,
         &At<&M::imageWatermark, &Img::fitWidth>}},
       &MarkChecks::imageWatermark},
      {"TxtWM",
       "文字水印",
       At<&M::signs, &Signs::textWatermark>,
       {{"TxtWMblend", At<&M::textWatermark, &Txt::blend>, kBlend},
        {"TxtWMx", At<&M::textWatermark, &Txt::x>},
        {"TxtWMy", At<&M::textWatermark, &Txt::y>},
        {"TxtWMstr", At<&M::textWatermark, &Txt::text>, kMarkText},
        {"TxtWMcolor", At<&M::textWatermark, &Txt::colour>},
        {"TxtWMfontname", At<&M::textWatermark, &Txt::font, &Font::name>},
        {"TxtWMpos", At<&M::textWatermark, &Txt::position>, kPosition},
        {"TxtWMfontsize", At<&M::textWatermark, &Txt::font, &Font::sizePt>, kFontSize},
        {"TxtWMfontbold", At<&M::textWatermark, &Txt::font, &Font::bold>},
        {"TxtWMfontitalic", At<&M::textWatermark, &Txt::font, &Font::italic>},
        {"TxtWMfontstrikethrough", At<&M::textWatermark, &Txt::font, &Font::strikeThrough>},
        {"TxtWMfontunderline", At<&M::textWatermark, &Txt::font, &Font::underline>},
        {"TxtWMfitwidth", At<&M::textWatermark, &Txt::fitWidth>, {}, true}},
       &MarkChecks::textWatermark},
  };
  return layout;
}

// The sign section lists the signs in its own order.
const std::vector<Key>& SignKeys() {
  static const std::vector<Key> keys = {{"BarSign", At<&M::signs, &Signs::bar>},
                                        {"TLSign", At<&M::signs, &Signs::textLogo>},
                                        {"ImgWMSign", At<&M::signs, &Signs::imageWatermark>},
                                        {"TxtWMSign", At<&M::signs, &Signs::textWatermark>},
                                        {"ILSign", At<&M::signs, &Signs::imageLogo>}};
  return keys;
}

const QString kSignSection = QStringLiteral("SIGN");

QString Format(const MarkSettings& s, const Member& member) {
  return std::visit(
      [&s](const auto& field) -> QString {
        const auto& value = field.get(s);
        using T = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<T, int16_t>)
          return QString::number(value);
        else if constexpr (std::is_same_v<T, WinColor>)
          return IniColor(value);
        else if constexpr (std::is_same_v<T, float>)
          return IniFloat(value);
        else if constexpr (std::is_same_v<T, bool>)
          return IniBool(value);
        else
          return value;
      },
      member);
}

bool Parse(MarkSettings& s, const Member& member, const QString& text) {
  return std::visit(
      [&s, &text](const auto& field) -> bool {
        auto& value = field.set(s);
        using T = std::remove_cvref_t<decltype(value)>;
        bool ok = true;
        if constexpr (std::is_same_v<T, int16_t>) {
          const int v = text.toInt(&ok);
          ok = ok && v >= INT16_MIN && v <= INT16_MAX;
          if (ok) value = static_cast<int16_t>(v);
        } else if constexpr (std::is_same_v<T, WinColor>) {
          const int32_t v = text.toInt(&ok);
          if (ok) value = static_cast<WinColor>(v);
        } else if constexpr (std::is_same_v<T, float>) {
          const float v = text.toFloat(&ok);
          if (ok) value = v;
        } else if constexpr (std::is_same_v<T, bool>) {
          ok = text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
               text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
          if (ok) value = text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        } else {
          value = text;
        }
        return ok;
      },
      member);
}

void WriteKeys(IniDocument& doc, const QString& section, const MarkSettings& s,
               const std::vector<Key>& keys) {
  for (const Key& key : keys) doc.SetValue(section, QLatin1String(key.name), Format(s, key.member));
}

// Reads the keys of one section; the first key that is malformed, or missing and not optional,
// is the error.
bool ReadKeys(const IniDocument& doc, const QString& section, MarkSettings& s,
              const std::vector<Key>& keys, QString* error) {
  for (const Key& key : keys) {
    const std::optional<QString> text = doc.Value(section, QLatin1String(key.name));
    if (!text && key.optional) continue;
    if (!text) {
      if (error)
        *error = QStringLiteral("[%1] has no key %2").arg(section, QLatin1String(key.name));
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

// Why the value of `key` keeps its mark from being drawn, or empty when it is fine.
QString OutOfLimits(const MarkSettings& s, const Section& section, const Key& key) {
  const Limits& l = key.limits;
  if (!l.ranged && !l.required) return {};
  if (key.onlyWith && !key.onlyWith->get(s)) return {};
  const QString where =
      QStringLiteral("[%1] %2").arg(QLatin1String(section.name), QLatin1String(key.name));
  const QString mark = QString::fromUtf8(section.caption);
  return std::visit(
      [&](const auto& field) -> QString {
        const auto& value = field.get(s);
        using T = std::remove_cvref_t<decltype(value)>;
        const QString shown = Format(s, key.member);
        double number = 0;
        if constexpr (std::is_same_v<T, QString>) {
          if (l.required && value.trimmed().isEmpty())
            return l.picture
                       ? QStringLiteral("已勾选%1，但没有选择图片（%2 为空）").arg(mark, where)
                       : QStringLiteral("已勾选%1，但没有要添加的文字（%2 为空）").arg(mark, where);
          if (l.required) return {};
          bool ok = false;
          number = value.trimmed().toDouble(&ok);
          if (!ok) number = std::nan("");
        } else if constexpr (std::is_same_v<T, int16_t> || std::is_same_v<T, float>) {
          number = static_cast<double>(value);
        } else {
          return {};
        }
        if (number >= l.min && number <= l.max) return {};
        return QStringLiteral("%1=%2 超出范围（%3 到 %4）").arg(where, shown).arg(l.min).arg(l.max);
      },
      key.member);
}

}  // namespace

QString CheckMarkSettings(const MarkSettings& s, const MarkChecks& checks) {
  // First a mark with nothing to draw, then a value out of its range.
  for (const bool nothingToDraw : {true, false})
    for (const Section& section : Layout()) {
      if (!(checks.*section.ticked)) continue;
      for (const Key& key : section.keys) {
        if (key.limits.required != nothingToDraw) continue;
        if (QString problem = OutOfLimits(s, section, key); !problem.isEmpty()) return problem;
      }
    }
  return {};
}

QStringList MissingMarkPictures(const MarkSettings& s, const MarkChecks& checks) {
  QStringList missing;
  const MarkChecks inUse = Either(checks, s.held);
  for (const auto& [used, path] : {std::pair{inUse.imageLogo, s.imageLogo.picturePath},
                                   std::pair{inUse.imageWatermark, s.imageWatermark.picturePath}})
    if (used && !path.trimmed().isEmpty() && !QFileInfo(path).isFile() && !missing.contains(path))
      missing << path;
  return missing;
}

QString CheckMarkPictures(const MarkSettings& s, const MarkChecks& checks) {
  for (const Section& section : Layout()) {
    if (!Flag(checks, section)) continue;
    for (const Key& key : section.keys) {
      if (!key.limits.picture) continue;
      const QString& path = std::get<Field<QString>>(key.member).get(s);
      const QString mark = QString::fromUtf8(section.caption);
      if (!QFileInfo::exists(path))
        return QStringLiteral("已勾选%1，但找不到它的图片“%2”").arg(mark, path);
      if (LoadPicture(path).isNull())
        return QStringLiteral("已勾选%1，但它的图片“%2”无法读取").arg(mark, path);
    }
  }
  return {};
}

QString IniBool(bool value) {
  return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString IniColor(WinColor value) {
  return QString::number(static_cast<int32_t>(value));
}

QString IniFloat(float value) {
  char buffer[32];
  // The shortest text that reads back as the same float: 10.5, 9, 10.3 (not 10.3000002).
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString SettingsFilePath() {
  return ProgramFolder() + QStringLiteral("/Ostrel.ini");
}

namespace {

// Each sign 1 when its mark is ticked, else 0.
void SetSignsFromTicks(MarkSettings& s, const MarkChecks& checks) {
  for (const Section& section : Layout()) section.sign.set(s) = Flag(checks, section) ? 1 : 0;
}

// Puts the sign section from the ticks, and the section of every mark `written` flags, into
// `doc`.
void WriteSettings(IniDocument& doc, const MarkSettings& s, const MarkChecks& checks,
                   const MarkChecks& written) {
  MarkSettings ticks = s;
  SetSignsFromTicks(ticks, checks);
  // All keys go into one document and the file is written once, with the same result as
  // writing them key by key.
  WriteKeys(doc, kSignSection, ticks, SignKeys());
  for (const Section& section : Layout())
    if (Flag(written, section)) WriteKeys(doc, QLatin1String(section.name), s, section.keys);
}

// The same into the file at `iniPath`, keeping its other lines. A file that cannot be read is
// not overwritten.
bool WriteSettingsFile(const MarkSettings& s, const MarkChecks& checks, const MarkChecks& written,
                       const QString& iniPath) {
  std::optional<IniDocument> doc = IniDocument::Load(iniPath);
  if (!doc) return false;
  WriteSettings(*doc, s, checks, written);
  return doc->Save(iniPath);
}

}  // namespace

void SaveMarkSettings(MarkSettings& s, const MarkChecks& checks, const QString& iniPath) {
  SetSignsFromTicks(s, checks);
  WriteSettingsFile(s, checks, Either(checks, s.held), iniPath);
}

bool StoreMarkSettings(const MarkSettings& s, const MarkChecks& checks, const QString& iniPath) {
  return WriteSettingsFile(s, checks, s.held, iniPath);
}

bool SaveMarkPreset(const MarkSettings& s, const MarkChecks& checks, const QString& path) {
  IniDocument doc;
  WriteSettings(doc, s, checks, s.held);
  return doc.Save(path);
}

bool LoadMarkSettings(MarkSettings& settings, const QString& iniPath) {
  if (!QFileInfo(iniPath).isFile()) return false;
  const std::optional<IniDocument> doc = IniDocument::Load(iniPath);
  if (!doc) return false;
  // Each value on its own: one that is missing or malformed keeps what was there.
  auto readEach = [&doc, &settings](const QString& section, const std::vector<Key>& keys) {
    bool any = false;
    for (const Key& key : keys) {
      const std::optional<QString> text = doc->Value(section, QLatin1String(key.name));
      if (!text) continue;
      any = true;
      Parse(settings, key.member, *text);
    }
    return any;
  };
  readEach(kSignSection, SignKeys());
  for (const Section& section : Layout())
    if (readEach(QLatin1String(section.name), section.keys)) settings.held.*section.ticked = true;
  return true;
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
  for (const Section& section : Layout()) {
    if (section.sign.get(s) != 1) continue;
    if (!ReadKeys(*doc, QLatin1String(section.name), s, section.keys, error)) return std::nullopt;
    s.held.*section.ticked = true;
  }
  if (const QString problem = CheckMarkSettings(s, ChecksFromSigns(s)); !problem.isEmpty()) {
    if (error) *error = problem;
    return std::nullopt;
  }
  return s;
}

MarkChecks ChecksFromSigns(const MarkSettings& s) {
  const MarkSigns& signs = s.signs;
  return {signs.bar == 1, signs.textLogo == 1, signs.imageLogo == 1, signs.imageWatermark == 1,
          signs.textWatermark == 1};
}

namespace {
const QString kLastRunSection = QStringLiteral("LastRun");
const QString kLastRunFolderKey = QStringLiteral("Folder");
}  // namespace

void SaveLastRunFolder(const QString& folder, const QString& iniPath) {
  if (folder.isEmpty()) return;
  std::optional<IniDocument> doc = IniDocument::Load(iniPath);
  if (!doc) return;
  doc->SetValue(kLastRunSection, kLastRunFolderKey, folder);
  doc->Save(iniPath);
}

QString LastRunFolder(const QString& iniPath) {
  const std::optional<IniDocument> doc = IniDocument::Load(iniPath);
  if (!doc) return QString();
  return doc->Value(kLastRunSection, kLastRunFolderKey).value_or(QString());
}

void SaveMarkSettings(MarkSettings& settings, const MarkChecks& checks) {
  SaveMarkSettings(settings, checks, SettingsFilePath());
}

}  // namespace ostrelay
