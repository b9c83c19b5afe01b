#include "platform/Gbk.h"

#include <iconv.h>

#include <array>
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
  thread_local Converter c("GBK", "UTF-8");
  return c;
}

Converter& Decoder() {
  thread_local Converter c("UTF-8", "GBK");
  return c;
}

bool IsLeadByte(unsigned char b) {
  return b >= 0x81 && b <= 0xFE;
}

// Which UTF-16 units are single-byte characters of the code page: the characters that each of
// the 256 byte values decodes to on its own.
const std::array<char16_t, 256>& SingleByteCharacters() {
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
      const char byte = static_cast<char>(c);
      QByteArray utf8;
      t[c] = 0xFFFF;  // no character
      if (Decoder().Convert(&byte, 1, utf8)) {
        const QString s = QString::fromUtf8(utf8);
        if (s.size() == 1) t[c] = s.at(0).unicode();
      }
    }
    return t;
  }();
  return table;
}

bool IsSingleByteCharacter(char16_t unit) {
  if (unit < 0x80) return true;
  for (char16_t c : SingleByteCharacters())
    if (c == unit) return true;
  return false;
}

}  // namespace

QByteArray ToAnsi(const QString& text) {
  QByteArray out;
  out.reserve(text.size() * 2);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text.at(i);
    if (ch.unicode() < 0x80) {
      out.append(static_cast<char>(ch.unicode()));
      continue;
    }
    // One code point at a time, so that an unencodable one becomes a single "?".
    qsizetype units = 1;
    if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) units = 2;
    const QByteArray utf8 = text.mid(i, units).toUtf8();
    QByteArray gbk;
    if (Encoder().Convert(utf8.constData(), static_cast<size_t>(utf8.size()), gbk))
      out.append(gbk);
    else
      out.append('?');
    i += units - 1;
  }
  return out;
}

QString FromAnsi(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size());
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const unsigned char b = data[i];
    if (b < 0x80) {
      out.append(QChar(b));
      ++i;
      continue;
    }
    const qsizetype len = IsLeadByte(b) ? 2 : 1;
    if (i + len > n) break;  // half a character at the end
    QByteArray utf8;
    if (Decoder().Convert(bytes.constData() + i, static_cast<size_t>(len), utf8)) {
      out.append(QString::fromUtf8(utf8));
    } else {
      out.append(QLatin1Char('?'));
      if (len == 2) {  // a lead byte without a valid trail: the trail byte is read on its own
        ++i;
        continue;
      }
    }
    i += len;
  }
  return out;
}

QString AnsiLeft(const QString& text, int byteCount) {
  if (byteCount <= 0) return {};
  const QByteArray bytes = ToAnsi(text);
  if (byteCount >= bytes.size()) return FromAnsi(bytes);
  return FromAnsi(bytes.left(byteCount));
}

std::optional<int16_t> AnsiByteLength(const QString& text) {
  qint64 count = 0;
  for (const QChar ch : text) count += IsSingleByteCharacter(ch.unicode()) ? 1 : 2;
  if (count > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(count);
}

}  // namespace ostrelay
