/*
 * Turns what the user sets in the marking dialogs into stored settings and small preview pictures.
 * Text typed into boxes is parsed leniently: offsets, position codes and blend strengths each have
 * a fallback or a rejection. Fonts and colours come back from the dialogs. The preview helpers
 * build or crop 180×72 samples and draw a blend, a text or a picture mark onto them. The Store
 * functions copy an edit struct field by field into its settings struct.
 */
#include "marking/MarkEdits.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

#include "marking/MarkingRun.h"
#include "platform/PictureBox.h"
#include "platform/Units.h"
#include "render/FitWidth.h"
#include "render/ImageMark.h"

namespace ostrelay {

// When ToInt16 gives nothing, a negative size becomes INT16_MIN and any other size, NaN included,
// becomes INT16_MAX.
int16_t WholePoints(float size) {
  return ToInt16(size).value_or(size < 0 ? INT16_MIN : INT16_MAX);
}

FontSpec LoadedFont(const FontSpec& stored, const FontSpec& start) {
  FontSpec font = stored;
  if (font.name.isEmpty()) font.name = start.name;
  // The negated test also replaces a NaN size, as well as zero and negative ones.
  if (!(font.sizePt > 0)) font.sizePt = start.sizePt;
  return font;
}

std::optional<FontSpec> ChooseWorkingFont(Dialogs& dialogs, const FontSpec& preset) {
  std::optional<FontSpec> chosen = dialogs.ChooseFont(preset);
  if (!chosen) return std::nullopt;
  chosen->sizePt = WholePoints(chosen->sizePt);
  return chosen;
}

std::optional<WinColor> ChooseWorkingColour(Dialogs& dialogs, WinColor current) {
  return dialogs.ChooseColour(current);
}

// Only an exact white-on-white or black-on-black pair is changed; any other pair keeps its
// background.
WinColor ReadableBackground(WinColor text, WinColor background) {
  if (text == kWhite && background == kWhite) return kBlack;
  if (text == kBlack && background == kBlack) return kWhite;
  return background;
}

std::optional<int16_t> ParseOffset(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  // Text outside the 16-bit range is rejected rather than clipped: "40000" gives nothing.
  if (!ok || value < INT16_MIN || value > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(value);
}

std::optional<Offsets> ChosenOffsets(int positionChoice, const std::array<QString, 4>& boxes) {
  // Choice 0 reads boxes 0 and 1; every other choice reads boxes 2 and 3.
  const int first = positionChoice == 0 ? 0 : 2;
  const std::optional<int16_t> x = ParseOffset(boxes[first]);
  const std::optional<int16_t> y = ParseOffset(boxes[first + 1]);
  if (!x || !y) return std::nullopt;
  return Offsets{*x, *y};
}

int LoadedPositionCode(const QString& stored, int highest) {
  const std::optional<int16_t> code = PositionCode(stored);
  if (!code || *code < 0 || *code > highest) return 0;
  // A fraction ("2.5") names no option button either.
  bool whole = false;
  // PositionCode may accept "2.5", but toInt on the trimmed text fails for it, so the result falls
  // back to 0.
  stored.trimmed().toInt(&whole);
  return whole ? *code : 0;
}

// Reads the longest leading decimal number: spaces and tabs, an optional sign, digits with an
// optional fraction, and an exponent. For example, "  12.5e3x" gives 12500, "3e" gives 3, and
// "abc" or "1e999" gives 0.
double LeadingNumber(const QString& text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  const qsizetype start = i;
  if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
  const auto digits = [&] {
    const qsizetype from = i;
    while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) ++i;
    return i - from;
  };
  qsizetype mantissa = digits();
  if (i < n && text[i] == QLatin1Char('.')) {
    ++i;
    mantissa += digits();
  }
  // A sign or point with no digit, such as "-.", is no number.
  if (mantissa == 0) return 0;
  qsizetype end = i;
  if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
    ++i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    // An exponent without digits is left out: end stays before the 'e'.
    if (digits() > 0) end = i;
  }
  bool ok = false;
  const double value = text.mid(start, end - start).toDouble(&ok);
  return ok && std::isfinite(value) ? value : 0;
}

BlendEntry ReadBlendEntry(const QString& text) {
  const double number = LeadingNumber(text);
  // Any text that reads as 0, unreadable text included, resets to kBlendStart. A number that
  // rounds outside kBlendMin..kBlendMax is ignored rather than clamped.
  if (number == 0) return {BlendEntry::Kind::Reset, kBlendStart};
  const std::optional<int16_t> rounded = ToInt16(number);
  if (!rounded || *rounded < kBlendMin || *rounded > kBlendMax)
    return {BlendEntry::Kind::Ignore, 0};
  return {BlendEntry::Kind::Set, *rounded};
}

namespace {
constexpr int kSampleWidth = 180;
constexpr int kSampleHeight = 72;
}  // namespace

QImage BlendSampleBackground() {
  // A small landscape: sky, a sun and green hills.
  QImage image(kSampleWidth, kSampleHeight, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient sky(0, 0, 0, kSampleHeight);
  sky.setColorAt(0, QColor(70, 130, 200));
  sky.setColorAt(1, QColor(190, 220, 245));
  p.fillRect(image.rect(), sky);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(250, 210, 60));
  p.drawEllipse(QPoint(140, 18), 11, 11);
  p.setBrush(QColor(60, 140, 60));
  p.drawEllipse(QPoint(40, 90), 80, 40);
  p.setBrush(QColor(90, 170, 70));
  p.drawEllipse(QPoint(150, 95), 90, 42);
  return image;
}

QImage BlendSampleText() {
  // A text picture: dark letters on white, the shape of a typical watermark.
  QImage image(kSampleWidth, kSampleHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(150, 20, 20), 3));
  p.setBrush(QColor(200, 40, 40));
  p.drawRoundedRect(QRect(8, 14, 164, 44), 8, 8);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(26);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(8, 14, 164, 44), Qt::AlignCenter, QStringLiteral("Ostrelay"));
  return image;
}

QImage BlendPreview(const QImage& background, const QImage& text, int strength) {
  QImage result = background.convertToFormat(QImage::Format_RGB32);
  QImage source = text.convertToFormat(QImage::Format_RGB32);
  // Both pictures get one format and one size before BlendConstantAlpha; the text sample is
  // stretched to the background.
  if (source.size() != result.size())
    source = source.scaled(result.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  BlendConstantAlpha(result, source, strength);
  return result;
}

QImage PhotoSample(const QString& path) {
  const QImage photo = LoadPicture(path);
  if (photo.isNull()) return {};
  const QSize size(kSampleWidth, kSampleHeight);
  // Scales the photo to cover the whole sample, then crops the centre. A 360×360 photo becomes
  // 180×180 and is cut from y = 54.
  const QImage covering =
      photo.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  return covering
      .copy(QRect(
          QPoint((covering.width() - size.width()) / 2, (covering.height() - size.height()) / 2),
          size))
      .convertToFormat(QImage::Format_RGB32);
}

QImage TextSampleOver(const QImage& photo, const QString& text, const FontSpec& font,
                      WinColor colour) {
  QImage sample = photo.convertToFormat(QImage::Format_RGB32);
  QPainter p(&sample);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont shown = MakeFont(font);
  // As large as it was chosen, unless the sample is too small for it.
  shown.setPixelSize(std::max(1, static_cast<int>(std::lround(font.sizePt * 96.0 / 72.0))));
  const QRect room = sample.rect().adjusted(4, 4, -4, -4);
  // Shrinks the font by a tenth per try, at most 40 times, until the text fits the room inset by 4
  // pixels or the size is 6 px or below. For example, 16 px goes to 14 px, then 12 px.
  for (int tries = 0; tries < 40; ++tries) {
    const QRect needed = QFontMetrics(shown).boundingRect(room, Qt::AlignCenter, text);
    if ((needed.width() <= room.width() && needed.height() <= room.height()) ||
        shown.pixelSize() <= 6)
      break;
    shown.setPixelSize(shown.pixelSize() * 9 / 10);
  }
  p.setFont(shown);
  p.setPen(ToQColor(colour));
  p.drawText(room, Qt::AlignCenter, text);
  return sample;
}

QImage PictureSampleOver(const QImage& photo, const QImage& mark, WinColor maskColour) {
  QImage sample = photo.convertToFormat(QImage::Format_RGB32);
  if (mark.isNull()) return sample;
  // The mask colour goes first, so that scaling blends the edges of what is left.
  QImage masked = MaskedMarkPicture(mark, maskColour);
  const QSize room = sample.size() - QSize(8, 8);
  // Only a mark larger than the sample less an 8-pixel margin is scaled, keeping its aspect; a
  // smaller one keeps its size and is centred.
  if (masked.width() > room.width() || masked.height() > room.height())
    masked = masked.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QPainter p(&sample);
  p.drawImage(
      QPoint((sample.width() - masked.width()) / 2, (sample.height() - masked.height()) / 2),
      masked);
  return sample;
}

int16_t BarSidesOf(bool top, bool bottom) {
  // Bit 0 stands for the top bar and bit 1 for the bottom bar, so both bars give 3.
  return static_cast<int16_t>((top ? 1 : 0) + (bottom ? 2 : 0));
}

// Lists the notices for the chosen sides whose text is empty; sides 0 yields none.
QStringList BarNotices(int16_t sides, const QString& topText, const QString& bottomText) {
  QStringList notices;
  if (topText.isEmpty() && sides == 1) notices << msg::TopBarText();
  if (sides == 2 && bottomText.isEmpty()) notices << msg::BottomBarText();
  if (sides == 3 && (topText.isEmpty() || bottomText.isEmpty())) notices << msg::BarTexts();
  return notices;
}

void StoreBars(BarSettings& b, const BarsEdit& e) {
  b.count = e.sides;
  b.topText = e.topText;
  b.bottomText = e.bottomText;
  b.colour = e.barColour;
  b.style = e.style;
  b.textPosition = QString::number(e.textPlace);
  b.font = e.font;
  b.textColour = e.textColour;
  b.fitWidth = e.fitWidth;
}

void StoreTextMark(TextMarkSettings& m, const TextMarkEdit& e, bool watermark) {
  // The blend strength is stored only for a watermark. The position goes into the settings as its
  // number written as text.
  if (watermark) m.blend = e.blend;
  m.text = e.text;
  m.font = e.font;
  m.position = QString::number(e.position);
  m.colour = e.colour;
  m.x = e.offsets.x;
  m.y = e.offsets.y;
  m.fitWidth = e.fitWidth;
}

void StoreImageMark(ImageMarkSettings& m, const ImageMarkEdit& e, bool watermark) {
  m.picturePath = e.picturePath;
  m.maskColour = e.maskColour;
  m.position = QString::number(e.position);
  // As with text marks, only a watermark stores the blend.
  if (watermark) m.blend = e.blend;
  m.x = e.offsets.x;
  m.y = e.offsets.y;
  m.fitWidth = e.fitWidth;
  m.widthPercent = e.widthPercent;
}

}  // namespace ostrelay
