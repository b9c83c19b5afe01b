#include "platform/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdio>

namespace ostrelay {

bool WriteFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write,
                         Durability durability) {
  const QFileInfo target(path);
  if (target.fileName().isEmpty()) return false;
  // A hidden temporary file beside the target, so that the rename stays on one file system.
  QByteArray temp = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") +
                                      target.fileName() + QStringLiteral(".XXXXXX"));
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;

  // The new file gets the old one's permissions, or those of a new file.
  struct stat old {};
  mode_t mode;
  if (stat(QFile::encodeName(path).constData(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }

  bool ok = false;
  {
    QFile file;
    if (file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
      ok = write(file) && file.flush();
      file.close();
    }
  }
  if (ok && durability == Durability::Synced) ok = fdatasync(fd) == 0;
  if (ok) ok = fchmod(fd, mode) == 0;
  ok = (close(fd) == 0) && ok;
  if (ok) ok = rename(temp.constData(), QFile::encodeName(path).constData()) == 0;
  if (!ok) unlink(temp.constData());
  return ok;
}

bool WriteFileAtomically(const QString& path, const QByteArray& data, Durability durability) {
  return WriteFileAtomically(
      path, [&data](QIODevice& out) { return out.write(data) == data.size(); }, durability);
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes) {
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > maxBytes) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Read no more than allowed, even if the file grew since it was looked at.
  QByteArray bytes = file.read(maxBytes + 1);
  if (file.error() != QFileDevice::NoError || bytes.size() > maxBytes) return std::nullopt;
  return bytes;
}

bool CreateFolder(const QString& path) {
  return !path.isEmpty() && QDir().mkpath(path);
}

bool CopyFileOver(const QString& from, const QString& to, Durability durability) {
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
  }, durability);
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
