// Replays inputs through one fuzz target's entry point in the ordinary build:
// its seed corpus and what fuzzing found (tests/fuzz/regressions/<target>/,
// left there by scripts/fuzz-captions and kept with the fix). A target that
// traps or trips a sanitizer ends this process, and the log names the input.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

// The folders to replay, ':'-separated; a missing folder holds no findings yet.
QStringList inputFolders() { return qEnvironmentVariable("ZEMBRIX_FUZZ_INPUTS").split(u':', Qt::SkipEmptyParts); }

TEST(FuzzReplay, EveryCorpusAndRegressionInputRunsCleanly) {
    int replayed = 0;
    for (const QString& folder : inputFolders()) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QByteArray bytes = file.readAll();
            std::fprintf(stderr, "replaying %s\n", qPrintable(file.fileName()));
            std::fflush(stderr);
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0) << "no input in " << qPrintable(inputFolders().join(u' '));
}

}  // namespace
