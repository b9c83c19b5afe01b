// What the command line prints comes partly from pictures, label files and settings: control
// characters in it reach the terminal escaped, never as escape sequences.

#include <gtest/gtest.h>

#include "platform/Terminal.h"
#include "support/TestFiles.h"

namespace ostrelay {
namespace {

TEST(Terminal, ControlCharactersAreEscaped) {
  struct Case {
    QString text;
    QString shown;
  } cases[] = {
      {QStringLiteral("Canon\x1b[2J EOS"), QStringLiteral("Canon\\x1b[2J EOS")},
      {QStringLiteral("a\rb\bc\x07"), QStringLiteral("a\\x0db\\x08c\\x07")},
      {QString(QChar(0x7F)) + QChar(0x9B) + QStringLiteral("31m"), QStringLiteral("\\x7f\\x9b31m")},
      {QStringLiteral("两行\n\t缩进 © 2026"), QStringLiteral("两行\n\t缩进 © 2026")},
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalSafe(c.text), c.shown);
}

}  // namespace
}  // namespace ostrelay
