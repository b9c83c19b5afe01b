#include "platform/ProgramFolder.h"

#include <QDir>

#include "platform/FileOps.h"

namespace ostrelay {

QString ProgramFolder() {
  const QString home = qEnvironmentVariable("OSTRELAY_HOME");
  if (!home.isEmpty()) return QDir::cleanPath(home);
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  // The XDG rule: a value that is not an absolute path is ignored.
  if (data.isEmpty() || !QDir::isAbsolutePath(data))
    data = QDir::homePath() + QStringLiteral("/.local/share");
  return QDir::cleanPath(data + QStringLiteral("/ostrelay"));
}

bool EnsureProgramFolder() {
  return CreateFolder(ProgramFolder());
}

// The folders are named in one case only: our file system tells "Temp" from "temp".
QString WorkFolder() {
  return ProgramFolder() + QStringLiteral("/temp");
}
QString LabelFolder() {
  return ProgramFolder() + QStringLiteral("/label");
}

}  // namespace ostrelay
