#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace ostrelay {

// An INI file with the semantics of the Windows profile functions: lines ending in LF, CR LF or
// CR alone, section and key names compared without regard to case, blanks around values
// trimmed and then one pair of double quotes around a value taken off, a written key replacing
// its line in place or appended at the end of its section, a missing section appended at the end
// of the file, every other line kept byte for byte, new lines ending in CR LF.
//
// The file is in the code page (GB18030, which reads every GBK file as GBK); a file that starts
// with a UTF-8 byte order mark, or that is valid UTF-8 with characters beyond ASCII, is read as
// UTF-8, as text editors write it. Written, such a file is converted to the code page whole, so
// that a file is never part one encoding and part the other.
class IniDocument {
 public:
  // A missing file gives an empty document; a file that exists but cannot be read gives none,
  // so that nobody writes an empty document over it.
  static std::optional<IniDocument> Load(const QString& path);

  std::optional<QString> Value(const QString& section, const QString& key) const;
  void SetValue(const QString& section, const QString& key, const QString& value);

  // The bytes of the file as it would be written.
  QByteArray Bytes() const;
  // Writes the document atomically; false when the file could not be written.
  bool Save(const QString& path) const;

 private:
  struct Line {
    QByteArray raw;  // the line as stored, with its line break (if it had one)
    QString text;    // the line decoded, without its line break
  };
  struct Parsed {
    enum Kind { Other, Section, Key } kind = Other;
    QString name;   // section or key name, trimmed
    QString value;  // key value, trimmed
  };
  static Parsed Parse(const QString& text);
  // Index of the line of the section header, or -1.
  qsizetype FindSection(const QString& section) const;
  // Index one past the section's last line (the next section header or the end).
  qsizetype SectionEnd(qsizetype header) const;
  void EnsureLastLineEnded();
  static Line MakeLine(const QString& text);

  std::vector<Line> lines_;
  bool utf8_ = false;  // read as UTF-8: every line is written anew in the code page
};

// Reads one value as GetPrivateProfileString does with a 254-character buffer: the value, or
// `defaultValue` when the file or key is missing, cut to 253 bytes of the code page.
QString ReadIniString(const QString& file, const QString& section, const QString& key,
                      const QString& defaultValue);

// Writes one value; returns "1" when the file was written and "0" when it was not. Nobody is
// told of a failure beyond that.
QString WriteIniString(const QString& file, const QString& section, const QString& key,
                       const QString& value);

}  // namespace ostrelay
