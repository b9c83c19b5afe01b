#pragma once

// ostrelay-cli run as a separate process, as a user runs it, with a program folder of the test's
// own. The test target defines OSTRELAY_CLI as the path of the built program.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace ostrelay::test {

struct CliResult {
  int exitCode = -1;
  QString out;
  QString err;
};

// Runs `ostrelay-cli args...` with `home` as its program folder and `input` on its standard
// input, and waits for it for at most `timeoutMs`.
inline CliResult RunCli(const QStringList& args, const QString& home, const QByteArray& input = {},
                        int timeoutMs = 120000) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("OSTRELAY_HOME"), home);
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(OSTRELAY_CLI), args);
  p.write(input);
  p.closeWriteChannel();
  p.waitForFinished(timeoutMs);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace ostrelay::test
