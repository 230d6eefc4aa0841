// A 50 MB SubRip file through the subtitle set: read, decoded, parsed and
// styled cue by cue, then looked up over its whole time line. The file is made
// once and kept in the build tree's test media.
#include "subtitles/caption_encodings.h"
#include "subtitles/my_subtitle.h"
#include "tests/reliability/corpus_support.h"
#include "tests/test_support.h"

#include <QFile>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

constexpr qint64 kFileBytes = 50 * 1000 * 1000;
constexpr int kCueSpacingMs = 1000;
constexpr int kCueLengthMs = 900;
constexpr auto kCaseBound = 300s;
constexpr long kHeapGrowthBoundKiB = 8 * 1024;

const bool registered = (reliability::registerCorpus("big caption", kHeapGrowthBoundKiB), true);

QByteArray cue(int number) {
    const int start = number * kCueSpacingMs;
    auto time = [](int ms) {
        return QString::asprintf("%02d:%02d:%02d,%03d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000)
            .toLatin1();
    };
    return QByteArray::number(number) + '\n' + time(start) + " --> " + time(start + kCueLengthMs) +
           "\n<i>Line " + QByteArray::number(number) + " of the captions</i>\nsecond line\n\n";
}

// The file and the number of cues it holds, made when absent (under a
// temporary name, so an interrupted run leaves no half file behind).
int bigSubRipFile(const QString& path) {
    int cues = 0;
    QByteArray bytes;
    bytes.reserve(kFileBytes + 128);
    while (bytes.size() < kFileBytes) bytes += cue(++cues);
    if (QFile::exists(path)) return cues;
    const QString partial = path + QStringLiteral(".partial");
    EXPECT_TRUE(test_support::writeFile(partial, bytes));
    EXPECT_TRUE(QFile::rename(partial, path));
    return cues;
}

TEST(BigCaptionFile, IsParsedWholeAndLookedUpToItsEnd) {
    const QString path = test_support::mediaPath(QStringLiteral("rel_captions_50mb.srt"));
    const int cues = bigSubRipFile(path);
    reliability::CaseBound bound(QStringLiteral("50 MB SubRip"), kCaseBound);
    MySubtitle set;
    set.openCandidate({QUrl::fromLocalFile(path), QStringLiteral("v")},
                      captions::openingEncodingsForMenuPosition(captions::kDefaultEncodingMenuPosition));
    ASSERT_EQ(set.count(), 1);
    ASSERT_EQ(set.subtitleErrors().first(), kErrorLoaded);
    // Every cue gives its start and the blank after it, beside the blank key.
    EXPECT_EQ(set.subtitleTCDics().first().size(), 2 * cues + 1);
    set.setOrders({});
    qint32 position = kNoSortedIdx;
    for (int number = 1; number <= cues; ++number) {
        set.isUpdatedSortedIdx(position, 0, number * kCueSpacingMs + kCueLengthMs / 2);
        const CaptionRecord* record = set.captionRecordAt(0, position);
        ASSERT_NE(record, nullptr) << "cue " << number;
        ASSERT_TRUE(record->foreText.text().startsWith(QStringLiteral("Line %1 ").arg(number))) << "cue " << number;
    }
}

}  // namespace
