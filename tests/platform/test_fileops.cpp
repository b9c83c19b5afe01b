/*
 * Checks WriteFileAtomically, which takes either a byte array or a callback that fills a QIODevice
 * and reports success. The target is replaced only when the write succeeded. Otherwise the old
 * bytes stay and no temporary file is left behind. The replacement keeps the old file's
 * permissions, and paths that cannot hold a file fail.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/FileOps.h"
#include "support/TestFiles.h"

namespace ostrelay {
namespace {

TEST(AtomicWrite, AFailedWriteLeavesTheOldFileAndNoTemporaryBehind) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("picture.jpg"));
  test::WriteAll(path, "the user's picture");
  // Both durability modes must throw away a write whose callback reports false, even after part of
  // the data was written.
  for (Durability d : {Durability::Synced, Durability::Scratch}) {
    EXPECT_FALSE(WriteFileAtomically(
        path,
        [](QIODevice& out) {
          out.write("half a pict");
          return false;  // the disk filled up, the encoder gave up
        },
        d));
    EXPECT_EQ(test::ReadAll(path), QByteArray("the user's picture"));
  }
  // QDir::Hidden is included so that a temporary file with a dot name would be caught too.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("picture.jpg")});
}

// While a file is being written it has no name of its own, so a kill leaves nothing behind;
// names up to the longest a file system takes (255 bytes) can be written.
TEST(AtomicWrite, ANewFileHasNoNameUntilItIsCompleteAndLongNamesWork) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("picture.jpg"));
  test::WriteAll(path, "old");
  QStringList seenWhileWriting;
  ASSERT_TRUE(WriteFileAtomically(path, [&](QIODevice& out) {
    // Listed from inside the callback, before the new bytes are in place, so any named temporary
    // would appear here.
    seenWhileWriting = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    return out.write("new") == 3;
  }));
  EXPECT_EQ(seenWhileWriting, QStringList{QStringLiteral("picture.jpg")});
  EXPECT_EQ(test::ReadAll(path), QByteArray("new"));

  // 84 three-byte characters and ".jpg" make 256 bytes, one too many; 83 and ".jpeg" 254.
  for (const auto& [name, fits] :
       {std::pair{QString(83, QChar(0x7167)) + QStringLiteral(".jpeg"), true},
        std::pair{QString(81, QChar(0x7167)) + QStringLiteral("abc.jpeg"), true},
        std::pair{QString(84, QChar(0x7167)) + QStringLiteral(".jpg"), false}}) {
    // Names count in UTF-8 bytes. 83×3+5=254 and 81×3+8=251 fit, while 84×3+4=256 does not. The
    // byte count is printed when a case fails.
    EXPECT_EQ(WriteFileAtomically(dir.filePath(name), QByteArray("x")), fits)
        << name.toUtf8().size();
  }
  // Two fitting names plus picture.jpg make three, so the name that was too long left nothing
  // behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST(AtomicWrite, ReplacesTheFileAndKeepsItsPermissions) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("kept.ini"));
  test::WriteAll(path, "old");
  // Group read without other read, so a replacement created with default permissions would show up
  // as a difference.
  QFile::setPermissions(path,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
  const QFileDevice::Permissions before = QFile::permissions(path);
  ASSERT_TRUE(WriteFileAtomically(path, QByteArray("new")));
  EXPECT_EQ(test::ReadAll(path), QByteArray("new"));
  EXPECT_EQ(QFile::permissions(path), before);
  EXPECT_FALSE(QFile::permissions(path) & QFileDevice::ReadOther);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(AtomicWrite, PathsThatCannotBeWrittenFail) {
  QTemporaryDir dir;
  QDir(dir.path()).mkdir(QStringLiteral("folder"));
  EXPECT_FALSE(WriteFileAtomically(dir.filePath(QStringLiteral("missing/a.bin")), QByteArray("x")));
  // The target is an existing folder. The write must fail and must leave the folder as a folder.
  EXPECT_FALSE(WriteFileAtomically(dir.filePath(QStringLiteral("folder")), QByteArray("x")));
  EXPECT_FALSE(WriteFileAtomically(QString(), QByteArray("x")));
  EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
}

}  // namespace
}  // namespace ostrelay
