// Replays the fuzz corpus of the EXIF reader, so that every input the fuzzer found interesting
// is read again by each test run (under ASan and UBSan in the sanitizer build).

#include <gtest/gtest.h>

#include <QDir>

#include "../../fuzz/exif/ExerciseExif.h"
#include "support/TestFiles.h"

namespace ostrelay::test {
namespace {

TEST(ExifFuzzCorpus, EveryInputIsReadWithoutFault) {
  const QDir corpus(QStringLiteral(OSTRELAY_SOURCE_DIR "/fuzz/exif/corpus"));
  const QStringList names = corpus.entryList(QDir::Files);
  ASSERT_FALSE(names.isEmpty()) << "no corpus in " << corpus.path().toStdString();
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    ExerciseExif(ReadAll(corpus.filePath(name)));
  }
}

}  // namespace
}  // namespace ostrelay::test
