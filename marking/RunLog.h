#pragma once

#include <QString>

namespace ostrelay {

// The program-wide run log: marking runs and conversions append their lines, batch rename puts
// its line in front, the About window shows, saves and empties it. Lines end in CR LF.
class RunLog {
 public:
  void Append(const QString& text) { text_ += text; }
  void AppendLine(const QString& line) { text_ += line + QStringLiteral("\r\n"); }
  void Prepend(const QString& text) { text_.prepend(text); }
  const QString& Text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  QString text_;
};

}  // namespace ostrelay
