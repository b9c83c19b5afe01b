#include "platform/CodePage.h"

#include <iconv.h>

#include <cerrno>

namespace ostrelay {
namespace {

// One converter per direction and thread; iconv descriptors keep shift state and are not
// shareable between threads.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts one whole input; returns false (and leaves `out` unchanged) when any byte of the
  // input cannot be converted.
  bool Convert(const char* in, size_t inLen, QByteArray& out) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[64];
    QByteArray result;
    char* src = const_cast<char*>(in);
    size_t left = inLen;
    while (left > 0) {
      char* dst = buffer;
      size_t room = sizeof buffer;
      const size_t rc = iconv(cd_, &src, &left, &dst, &room);
      result.append(buffer, static_cast<qsizetype>(dst - buffer));
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    out = std::move(result);
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& Encoder() {
  thread_local Converter c("GB18030", "UTF-8");
  return c;
}

Converter& Decoder() {
  thread_local Converter c("UTF-8", "GB18030");
  return c;
}

// GBK's one character of a single byte above ASCII; GB18030 proper writes it as A2 E3, which
// still reads as the euro sign.
constexpr char16_t kEuro = 0x20AC;
constexpr unsigned char kEuroByte = 0x80;

bool IsLeadByte(unsigned char b) {
  return b >= 0x81 && b <= 0xFE;
}

bool IsDigitByte(unsigned char b) {
  return b >= 0x30 && b <= 0x39;
}

// The number of UTF-16 units of the code point at `i`: a surrogate pair is one code point, a
// lone half of one is a unit of its own.
qsizetype CodePointUnits(const QString& text, qsizetype i) {
  return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2
                                                                                                : 1;
}

// Appends the bytes of the code point at `i`, `units` long; "?" for one that has none.
void AppendCodePoint(QByteArray& out, const QString& text, qsizetype i, qsizetype units) {
  const char16_t unit = text.at(i).unicode();
  if (unit < 0x80) {
    out.append(static_cast<char>(unit));
    return;
  }
  if (unit == kEuro) {
    out.append(static_cast<char>(kEuroByte));
    return;
  }
  if (text.at(i).isSurrogate() && units == 1) {
    out.append('?');
    return;
  }
  const QByteArray utf8 = text.mid(i, units).toUtf8();
  QByteArray bytes;
  if (Encoder().Convert(utf8.constData(), static_cast<size_t>(utf8.size()), bytes) &&
      !bytes.isEmpty())
    out.append(bytes);
  else
    out.append('?');
}

// Byte length of the code point at `i`, `units` long.
qsizetype CodePointBytes(const QString& text, qsizetype i, qsizetype units) {
  const char16_t unit = text.at(i).unicode();
  if (unit < 0x80 || unit == kEuro) return 1;
  QByteArray bytes;
  AppendCodePoint(bytes, text, i, units);
  return bytes.size();
}

// Decodes `len` bytes at `data` that form one character; empty when they do not.
std::optional<QString> DecodeCharacter(const char* data, qsizetype len) {
  QByteArray utf8;
  if (!Decoder().Convert(data, static_cast<size_t>(len), utf8) || utf8.isEmpty())
    return std::nullopt;
  return QString::fromUtf8(utf8);
}

}  // namespace

QByteArray ToAnsi(const QString& text) {
  QByteArray out;
  out.reserve(text.size() * 2);
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype units = CodePointUnits(text, i);
    AppendCodePoint(out, text, i, units);
    i += units;
  }
  return out;
}

QString FromAnsi(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size());
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  const char* chars = bytes.constData();
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const unsigned char b = data[i];
    if (b < 0x80) {
      out.append(QChar(b));
      ++i;
      continue;
    }
    if (b == kEuroByte) {
      out.append(QChar(kEuro));
      ++i;
      continue;
    }
    if (!IsLeadByte(b)) {
      out.append(QLatin1Char('?'));
      ++i;
      continue;
    }
    // A four-byte character: lead, digit, lead, digit. Anything else that starts with a digit
    // after the lead is read as a failed double-byte character, as GBK reads it.
    if (i + 4 <= n && IsDigitByte(data[i + 1]) && IsLeadByte(data[i + 2]) &&
        IsDigitByte(data[i + 3])) {
      if (const std::optional<QString> ch = DecodeCharacter(chars + i, 4)) {
        out.append(*ch);
        i += 4;
        continue;
      }
    }
    if (i + 2 > n) break;  // half a character at the end
    if (const std::optional<QString> ch = DecodeCharacter(chars + i, 2)) {
      out.append(*ch);
      i += 2;
    } else {
      // A lead byte without a valid trail: the trail byte is read on its own.
      out.append(QLatin1Char('?'));
      ++i;
    }
  }
  return out;
}

QString AnsiLeft(const QString& text, int byteCount) {
  if (text.size() * 4 <= byteCount) return text;  // no UTF-16 unit takes more than four bytes
  qsizetype bytes = 0;
  qsizetype i = 0;
  while (i < text.size()) {
    const qsizetype units = CodePointUnits(text, i);
    bytes += CodePointBytes(text, i, units);
    if (bytes > byteCount) break;
    i += units;
  }
  return text.left(i);
}

std::optional<int16_t> AnsiByteLength(const QString& text) {
  qint64 count = 0;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype units = CodePointUnits(text, i);
    count += CodePointBytes(text, i, units);
    if (count > INT16_MAX) return std::nullopt;
    i += units;
  }
  return static_cast<int16_t>(count);
}

}  // namespace ostrelay
