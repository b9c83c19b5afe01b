#include "exif/ExifTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace ostrelay {
namespace {

// The decimal number at the start of `text` (blanks before it, a sign, digits and a fraction),
// rounded to a 16-bit signed integer with halves going to the even neighbour. 0 when the text
// starts with no number; nothing when the number does not fit.
std::optional<int16_t> LeadingNumber(QStringView text) {
  qsizetype i = 0;
  while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  const qsizetype start = i;
  if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
  while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80) ++i;
  if (i < text.size() && text[i] == QLatin1Char('.')) {
    ++i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80) ++i;
  }
  const QStringView number = text.mid(start, i - start);
  if (!std::any_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); }))
    return int16_t{0};
  bool ok = false;
  const double parsed = number.toString().toDouble(&ok);
  if (!ok) return std::nullopt;                   // too many digits for any number
  const double rounded = std::nearbyint(parsed);  // the default mode rounds halves to even
  if (!(rounded >= INT16_MIN && rounded <= INT16_MAX)) return std::nullopt;
  return static_cast<int16_t>(rounded);
}

struct Fraction {
  int32_t numerator;
  int32_t denominator;
};

// N from the text up to and including the first "/", D from the text after it; without "/", N
// comes from nothing (0) and D from the whole text.
std::optional<Fraction> FractionOf(const QString& value) {
  const qsizetype slash = value.indexOf(QLatin1Char('/'));
  const QStringView view(value);
  const std::optional<int16_t> n = LeadingNumber(slash < 0 ? QStringView() : view.left(slash + 1));
  const std::optional<int16_t> d = LeadingNumber(slash < 0 ? view : view.mid(slash + 1));
  if (!n || !d) return std::nullopt;
  return Fraction{*n, *d};
}

}  // namespace

std::optional<QString> ApertureText(const QString& value) {
  if (!value.contains(QLatin1Char('/'))) return QString();
  const std::optional<Fraction> f = FractionOf(value);
  if (!f || f->denominator == 0) return std::nullopt;
  // Tenths of N/D, rounded exactly on the fraction with halves to the even neighbour.
  int32_t num = 10 * f->numerator;
  int32_t den = f->denominator;
  if (den < 0) {
    num = -num;
    den = -den;
  }
  int32_t tenths = num / den;
  int32_t rest = num % den;
  if (rest < 0) {  // floor division
    --tenths;
    rest += den;
  }
  if (2 * rest > den || (2 * rest == den && tenths % 2 != 0)) ++tenths;
  const int32_t whole = std::abs(tenths) / 10;
  const int32_t digit = std::abs(tenths) % 10;
  QString text = QStringLiteral("F ");
  if (tenths < 0) text += QLatin1Char('-');
  text += QString::number(whole);
  if (digit != 0) text += QLatin1Char('.') + QString::number(digit);
  return text;
}

std::optional<QString> ShutterText(const QString& value) {
  const std::optional<Fraction> f = FractionOf(value);
  if (!f || f->numerator == 0) return std::nullopt;
  if (f->denominator % f->numerator == 0)
    return QStringLiteral("1/%1 s").arg(f->denominator / f->numerator);
  return QStringLiteral("%1/%2 s").arg(f->numerator).arg(f->denominator);
}

QString ExifDateText(const QString& value) {
  const QString t = value.left(10);
  return t.left(4) + QLatin1Char('/') + t.mid(5, 2) + QLatin1Char('/') + t.right(2);
}

QString ExifTimeText(const QString& value) {
  return value.right(8);
}

}  // namespace ostrelay
