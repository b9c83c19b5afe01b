#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>

#include "platform/FileOps.h"
#include "platform/Gbk.h"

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

}  // namespace

std::optional<IniDocument> IniDocument::Load(const QString& path) {
  IniDocument doc;
  if (!QFileInfo::exists(path)) return doc;
  const std::optional<QByteArray> read = ReadRegularFile(path, kMaxTextFileBytes);
  if (!read) return std::nullopt;
  const QByteArray& bytes = *read;
  qsizetype start = 0;
  while (start < bytes.size()) {
    qsizetype end = bytes.indexOf('\n', start);
    end = end < 0 ? bytes.size() : end + 1;
    Line line;
    line.raw = bytes.mid(start, end - start);
    QByteArray body = line.raw;
    while (body.endsWith('\n') || body.endsWith('\r')) body.chop(1);
    line.text = FromAnsi(body);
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
    if (p.kind == Parsed::Key && SameName(p.name, key)) return p.value;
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
  if (!lines_.empty() && !lines_.back().raw.endsWith('\n')) lines_.back().raw.append("\r\n");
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
  for (const Line& line : lines_) out.append(line.raw);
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
