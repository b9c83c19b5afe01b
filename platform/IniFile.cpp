#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "platform/CodePage.h"
#include "platform/FileOps.h"

namespace ostrelay {
namespace {

constexpr int kReadBufferChars = 254;  // the buffer holds 253 bytes and the terminating zero

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value or name is one line of the file: a line break inside it would make new lines (and
// could smuggle in keys), so breaks are written as blanks.
QString OneLine(QString s) {
  s.replace(QLatin1String("\r\n"), QLatin1String(" "));
  s.replace(QLatin1Char('\r'), QLatin1Char(' '));
  s.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return s;
}

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// Whether a file is read as UTF-8: it starts with the byte order mark, or it is valid UTF-8 and
// holds at least one character beyond ASCII. Anything else is the code page. Chinese text in
// GBK is almost never valid UTF-8: its lead bytes would need exactly the right run of trail
// bytes after them.
bool IsUtf8Text(const QByteArray& bytes) {
  if (bytes.startsWith(kUtf8Bom)) return true;
  bool beyondAscii = false;
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) {
      beyondAscii = true;
      break;
    }
  if (!beyondAscii) return false;
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = decoder.decode(bytes);
  return !decoder.hasError();
}

// A value wrapped in one pair of double quotes is read without them.
QString Unquoted(const QString& value) {
  if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
    return value.mid(1, value.size() - 2);
  return value;
}

}  // namespace

std::optional<IniDocument> IniDocument::Load(const QString& path) {
  IniDocument doc;
  if (!QFileInfo::exists(path)) return doc;
  const std::optional<QByteArray> read = ReadRegularFile(path, kMaxTextFileBytes);
  if (!read) return std::nullopt;
  const QByteArray& bytes = *read;
  doc.utf8_ = IsUtf8Text(bytes);
  qsizetype start = doc.utf8_ && bytes.startsWith(kUtf8Bom) ? kUtf8Bom.size() : 0;
  while (start < bytes.size()) {
    // A line ends in LF, CR LF or CR alone.
    qsizetype end = start;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    const QByteArray body = bytes.mid(start, end - start);
    if (end < bytes.size())
      end += bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
    Line line;
    line.raw = bytes.mid(start, end - start);
    line.text = doc.utf8_ ? QString::fromUtf8(body) : FromAnsi(body);
    doc.lines_.push_back(std::move(line));
    start = end;
  }
  return doc;
}

IniDocument::Parsed IniDocument::Parse(const QString& text) {
  Parsed p;
  const QString t = text.trimmed();
  if (t.startsWith(QLatin1Char('['))) {
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    p.kind = Parsed::Section;
    p.name = t.mid(1, close < 0 ? -1 : close - 1).trimmed();
    return p;
  }
  if (t.startsWith(QLatin1Char(';'))) return p;
  const qsizetype eq = t.indexOf(QLatin1Char('='));
  if (eq < 0) return p;
  p.kind = Parsed::Key;
  p.name = t.left(eq).trimmed();
  p.value = t.mid(eq + 1).trimmed();
  return p;
}

qsizetype IniDocument::FindSection(const QString& section) const {
  for (qsizetype i = 0; i < static_cast<qsizetype>(lines_.size()); ++i) {
    const Parsed p = Parse(lines_[i].text);
    if (p.kind == Parsed::Section && SameName(p.name, section)) return i;
  }
  return -1;
}

qsizetype IniDocument::SectionEnd(qsizetype header) const {
  qsizetype i = header + 1;
  while (i < static_cast<qsizetype>(lines_.size()) && Parse(lines_[i].text).kind != Parsed::Section)
    ++i;
  return i;
}

std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const {
  const qsizetype header = FindSection(section);
  if (header < 0) return std::nullopt;
  const qsizetype end = SectionEnd(header);
  for (qsizetype i = header + 1; i < end; ++i) {
    const Parsed p = Parse(lines_[i].text);
    if (p.kind == Parsed::Key && SameName(p.name, key)) return Unquoted(p.value);
  }
  return std::nullopt;
}

IniDocument::Line IniDocument::MakeLine(const QString& text) {
  Line line;
  line.text = text;
  line.raw = ToAnsi(text) + "\r\n";
  return line;
}

void IniDocument::EnsureLastLineEnded() {
  if (!lines_.empty() && !lines_.back().raw.endsWith('\n') && !lines_.back().raw.endsWith('\r'))
    lines_.back().raw.append("\r\n");
}

void IniDocument::SetValue(const QString& section, const QString& key, const QString& value) {
  const Line keyLine = MakeLine(OneLine(key) + QLatin1Char('=') + OneLine(value));
  const qsizetype header = FindSection(section);
  if (header < 0) {
    EnsureLastLineEnded();
    lines_.push_back(MakeLine(QLatin1Char('[') + OneLine(section) + QLatin1Char(']')));
    lines_.push_back(keyLine);
    return;
  }
  const qsizetype end = SectionEnd(header);
  qsizetype lastFilled = header;
  for (qsizetype i = header + 1; i < end; ++i) {
    const Parsed p = Parse(lines_[i].text);
    if (p.kind == Parsed::Key && SameName(p.name, key)) {
      lines_[i] = keyLine;
      return;
    }
    if (!lines_[i].text.trimmed().isEmpty()) lastFilled = i;
  }
  // A new key goes after the section's last non-blank line, before any blank lines that
  // separate it from the next section.
  if (lastFilled == static_cast<qsizetype>(lines_.size()) - 1) EnsureLastLineEnded();
  lines_.insert(lines_.begin() + lastFilled + 1, keyLine);
}

QByteArray IniDocument::Bytes() const {
  QByteArray out;
  for (const Line& line : lines_) {
    if (!utf8_) {
      out.append(line.raw);
      continue;
    }
    // A file read as UTF-8 is written in the code page, every line of it, with its own line
    // break: one encoding for the whole file, which every reader of the program can read.
    qsizetype breakAt = line.raw.size();
    while (breakAt > 0 && (line.raw[breakAt - 1] == '\n' || line.raw[breakAt - 1] == '\r'))
      --breakAt;
    out.append(ToAnsi(line.text)).append(line.raw.mid(breakAt));
  }
  return out;
}

bool IniDocument::Save(const QString& path) const {
  return WriteFileAtomically(path, Bytes());
}

QString ReadIniString(const QString& file, const QString& section, const QString& key,
                      const QString& defaultValue) {
  const std::optional<IniDocument> doc = IniDocument::Load(file);
  const std::optional<QString> value = doc ? doc->Value(section, key) : std::nullopt;
  return AnsiLeft(value.value_or(defaultValue), kReadBufferChars - 1);
}

QString WriteIniString(const QString& file, const QString& section, const QString& key,
                       const QString& value) {
  std::optional<IniDocument> doc = IniDocument::Load(file);
  if (!doc) return QStringLiteral("0");  // never replace a file we could not read
  doc->SetValue(section, key, value);
  return doc->Save(file) ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace ostrelay
