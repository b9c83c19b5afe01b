#include "platform/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace ostrelay {

namespace {

// A new file beside the target, so that the rename stays on one file system. Where the file
// system can, the file has no name until it is complete: a kill leaves nothing behind. `temp`
// is empty then, and the file's name otherwise (short and hidden, so that a target name of 255
// bytes still leaves room for it).
int OpenNewFileBeside(const QFileInfo& target, QByteArray& temp) {
  const QByteArray folder = QFile::encodeName(target.absolutePath());
  const int fd = open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    temp.clear();
    return fd;
  }
  temp = folder + "/.ostrelay-XXXXXX";
  return mkostemp(temp.data(), O_CLOEXEC);
}

// Gives the unnamed file `fd` a short hidden name beside the target, for the rename over it.
bool NameFile(int fd, const QFileInfo& target, QByteArray& temp) {
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = QFile::encodeName(target.absolutePath()) + "/.ostrelay-" +
           QByteArray::number(static_cast<qulonglong>(getpid())) + '-' +
           QByteArray::number(attempt);
    if (linkat(AT_FDCWD, self.constData(), AT_FDCWD, temp.constData(), AT_SYMLINK_FOLLOW) == 0 ||
        linkat(fd, "", AT_FDCWD, temp.constData(), AT_EMPTY_PATH) == 0)  // without /proc
      return true;
    if (errno != EEXIST) break;
  }
  temp.clear();
  return false;
}

}  // namespace

bool WriteFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write,
                         Durability durability) {
  const QFileInfo target(path);
  if (target.fileName().isEmpty()) return false;
  QByteArray temp;
  const int fd = OpenNewFileBeside(target, temp);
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
  // Complete: an unnamed file is named now, for the moment until the rename.
  if (ok && temp.isEmpty()) ok = NameFile(fd, target, temp);
  ok = (close(fd) == 0) && ok;
  if (ok) ok = rename(temp.constData(), QFile::encodeName(path).constData()) == 0;
  if (!ok && !temp.isEmpty()) unlink(temp.constData());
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
  return WriteFileAtomically(
      to,
      [&source](QIODevice& out) {
        char buffer[1 << 16];
        for (;;) {
          const qint64 n = source.read(buffer, sizeof buffer);
          if (n < 0) return false;
          if (n == 0) return true;
          if (out.write(buffer, n) != n) return false;
        }
      },
      durability);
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
