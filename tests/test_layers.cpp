// The source tree's layers: every #include "folder/..." points down or sideways into a lower
// layer, never up. A file that breaks the order is named with its line.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <map>

namespace {

// Lower numbers lie lower: a folder may include its own files and those of folders of a lower
// layer. Folders of one layer do not include each other.
const std::map<QString, int>& Layers() {
  static const std::map<QString, int> layers{
      {QStringLiteral("platform"), 0}, {QStringLiteral("exif"), 1},
      {QStringLiteral("jpeg"), 1},     {QStringLiteral("render"), 1},
      {QStringLiteral("labels"), 2},   {QStringLiteral("marking"), 3},
      {QStringLiteral("tools"), 4},    {QStringLiteral("ui"), 5},
      {QStringLiteral("cli"), 5},      {QStringLiteral("app"), 6},
  };
  return layers;
}

// Headers of a folder's insides, for that folder (and its tests) only.
bool IsPrivate(const QString& includePath) {
  static const QStringList inside{
      QStringLiteral("jpeg/JpegKernels.h"), QStringLiteral("jpeg/JpegTables.h"),
      QStringLiteral("jpeg/JpegVectors.h"), QStringLiteral("jpeg/JpegWriter.h")};
  return inside.contains(includePath);
}

// Within ui/, the window folders stand side by side: each may include the shared pieces at ui/
// itself and its own folder; only the main window, which opens the others, includes them.
bool UiIncludeAllowed(const QString& fromPath, const QString& includePath) {
  const QStringList from = fromPath.split(u'/');
  const QStringList to = includePath.split(u'/');
  if (to.size() == 2) return true;     // ui/Named.h
  if (from.size() == 2) return false;  // a shared piece includes no window
  if (to[1] == QLatin1String("main")) return from[1] == QLatin1String("main");
  return from[1] == to[1] || from[1] == QLatin1String("main");
}

struct Breach {
  QString file;
  int line;
  QString include;
};

std::vector<Breach> FindBreaches(const QString& root) {
  static const QRegularExpression includeLine(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
  std::vector<Breach> breaches;
  for (const auto& [folder, layer] : Layers()) {
    QDirIterator it(root + u'/' + folder,
                    {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.inc")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const QString relative = QDir(root).relativeFilePath(path);
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) {
        breaches.push_back({relative, 0, QStringLiteral("(cannot be read)")});
        continue;
      }
      int number = 0;
      while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        ++number;
        const auto match = includeLine.match(line);
        if (!match.hasMatch()) continue;
        const QString include = match.captured(1);
        const QString target = include.section(u'/', 0, 0);
        const auto targetLayer = Layers().find(target);
        if (!include.contains(u'/') || targetLayer == Layers().end()) continue;  // a local header
        bool allowed;
        if (target == folder) {
          allowed = folder != QLatin1String("ui") || UiIncludeAllowed(relative, include);
        } else {
          allowed = targetLayer->second < layer && !IsPrivate(include);
        }
        if (!allowed) breaches.push_back({relative, number, include});
      }
    }
  }
  return breaches;
}

TEST(Layers, EveryIncludePointsDown) {
  const QString root = QStringLiteral(OSTRELAY_SOURCE_DIR);
  ASSERT_TRUE(QDir(root + QStringLiteral("/platform")).exists()) << root.toStdString();
  for (const Breach& b : FindBreaches(root)) {
    ADD_FAILURE() << b.file.toStdString() << ':' << b.line << " includes "
                  << b.include.toStdString();
  }
}

TEST(Layers, TheCheckSeesABreach) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto write = [&](const QString& name, const QByteArray& text) {
    QDir().mkpath(QFileInfo(dir.filePath(name)).path());
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  };
  write(QStringLiteral("platform/A.h"), "#include \"marking/B.h\"\n#include <QString>\n");
  write(QStringLiteral("marking/B.h"), "#include \"platform/A.h\"\n#include \"jpeg/C.h\"\n");
  write(QStringLiteral("exif/D.cpp"), "  #  include \"jpeg/C.h\"\n#include \"D.h\"\n");
  write(QStringLiteral("ui/tools/E.cpp"), "#include \"ui/Named.h\"\n#include \"ui/main/M.h\"\n");
  write(QStringLiteral("ui/main/M.cpp"), "#include \"ui/tools/E.h\"\n");
  write(QStringLiteral("tools/F.cpp"),
        "#include \"jpeg/JpegEncoder.h\"\n#include \"jpeg/JpegWriter.h\"\n");
  const auto breaches = FindBreaches(dir.path());
  QStringList found;
  for (const Breach& b : breaches)
    found << QStringLiteral("%1:%2 %3").arg(b.file).arg(b.line).arg(b.include);
  found.sort();
  EXPECT_EQ(found, QStringList({QStringLiteral("exif/D.cpp:1 jpeg/C.h"),
                                QStringLiteral("platform/A.h:1 marking/B.h"),
                                QStringLiteral("tools/F.cpp:2 jpeg/JpegWriter.h"),
                                QStringLiteral("ui/tools/E.cpp:2 ui/main/M.h")}))
      << found.join(u'\n').toStdString();
}

}  // namespace
