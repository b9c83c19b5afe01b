#include "platform/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ostrelay {

bool WriteFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write) {
  QSaveFile file(path);
  // QSaveFile would fall back to writing the target in place when it cannot create a temporary
  // file beside it; that is exactly the half-written file this routine exists to prevent.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!write(file)) {
    file.cancelWriting();
    file.commit();  // discards the temporary file
    return false;
  }
  return file.commit();
}

bool WriteFileAtomically(const QString& path, const QByteArray& data) {
  return WriteFileAtomically(path, [&data](QIODevice& out) { return out.write(data) == data.size(); });
}

bool CreateFolder(const QString& path) {
  return !path.isEmpty() && QDir().mkpath(path);
}

bool CopyFileOver(const QString& from, const QString& to) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) return false;
  return WriteFileAtomically(to, [&source](QIODevice& out) {
    char buffer[1 << 16];
    for (;;) {
      const qint64 n = source.read(buffer, sizeof buffer);
      if (n < 0) return false;
      if (n == 0) return true;
      if (out.write(buffer, n) != n) return false;
    }
  });
}

bool DeleteFileForce(const QString& path) {
  QFile file(path);
  if (!file.exists()) return true;
  file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
  return file.remove();
}

QString FolderOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) return {};
  return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString FileNameOf(const QString& path) {
  return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace ostrelay
