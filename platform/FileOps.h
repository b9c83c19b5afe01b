#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QIODevice;

namespace ostrelay {

// How safe a written file must be against a system crash right after the write. Files the user
// keeps are synced to the disk before they replace the old ones; the marking run's working copy,
// rewritten several times for each picture, only needs to be whole.
enum class Durability { Synced, Scratch };

// Writes a file so that a failure never leaves a truncated or half-written file in place of a
// good one: the data goes to a temporary file in the target's folder, is flushed, and only then
// renamed over the target, which keeps its permissions. On failure the old file, if any, stays
// as it was.
bool WriteFileAtomically(const QString& path, const QByteArray& data,
                         Durability durability = Durability::Synced);

// The same for writers that stream: `write` gets the temporary file and returns whether all of
// its output went well. The target is replaced only when it did and the file was complete.
bool WriteFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write,
                         Durability durability = Durability::Synced);

// Creates a folder (and its parents); true when it exists afterwards.
// The largest text the program reads as a settings, label, list or text file.
inline constexpr qint64 kMaxTextFileBytes = qint64{64} << 20;

// The bytes of a regular file of at most `maxBytes`; empty for anything else: a folder, a pipe
// or a device (which could block, or never end), a larger file, or one that cannot be read.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes);

bool CreateFolder(const QString& path);

// Copies `from` over `to`, replacing `to` through an atomic write.
bool CopyFileOver(const QString& from, const QString& to,
                  Durability durability = Durability::Synced);

// Deletes a file, also when it is read-only. True when it is gone afterwards.
bool DeleteFileForce(const QString& path);

// The folder part and the name part of a path ("/a/b/c.jpg" -> "/a/b", "c.jpg").
QString FolderOf(const QString& path);
QString FileNameOf(const QString& path);

}  // namespace ostrelay
