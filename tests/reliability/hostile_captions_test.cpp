// Hostile caption files through the subtitle set's real path (reading, strict
// decoding, telling SAMI from SubRip, parsing and styling every caption), then
// a sweep of the per-tick lookup over the whole time line. Every file must give
// its entry (parsed, or failed with its mark) within its bound.
#include "subtitles/caption_encodings.h"
#include "subtitles/my_subtitle.h"
#include "tests/reliability/corpus_support.h"
#include "tests/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

// Reading and parsing a caption file, with room for a sanitizer build.
constexpr auto kCaseBound = 180s;
// Captions that are no files must fail at once; this only catches a hang.
constexpr auto kNoFileBound = 20s;
// The per-tick lookup is swept over the time line in steps of this (ms).
constexpr qint32 kLookupStepMs = 250;
constexpr int kSyncsOnOneLine = 100000;
constexpr int kNestingDepth = 100000;
constexpr long kHeapGrowthBoundKiB = 8 * 1024;

const bool registered = (reliability::registerCorpus("captions", kHeapGrowthBoundKiB), true);

QString subRipCue(int number, int startMs, const QString& text) {
    auto time = [](int ms) {
        return QStringLiteral("%1:%2:%3,%4")
            .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
            .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
            .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
            .arg(ms % 1000, 3, 10, QLatin1Char('0'));
    };
    return QStringLiteral("%1\n%2 --> %3\n%4\n\n").arg(number).arg(time(startMs), time(startMs + 900), text);
}

QByteArray samiFile(const QString& body) {
    return QStringLiteral("<SAMI><HEAD><STYLE TYPE=\"text/css\"><!--\n.KRCC { Name: Korean; lang: ko-KR; }\n-->"
                          "</STYLE></HEAD><BODY>\n%1\n</BODY></SAMI>\n")
        .arg(body)
        .toUtf8();
}

QByteArray subRipWithNuls() {
    QByteArray bytes = subRipCue(1, 1000, QStringLiteral("before")).toUtf8();
    bytes += subRipCue(2, 2000, QStringLiteral("a")).toUtf8().replace("a\n", QByteArray("a\0b\0\n", 5));
    bytes += QByteArray("3\n00:00:03,000 --\0> 00:00:03,900\nbroken time line\n\n", 52);
    bytes += subRipCue(4, 4000, QStringLiteral("after")).toUtf8();
    return bytes;
}

QByteArray samiWithNuls() {
    QByteArray bytes = samiFile(QStringLiteral("<SYNC Start=1000><P Class=KRCC>one\n<SYNC Start=2000><P Class=KRCC>t@o\n"));
    return bytes.replace('@', '\0');
}

QByteArray syncsOnOneLine() {
    QString line;
    line.reserve(kSyncsOnOneLine * 32);
    for (int i = 0; i < kSyncsOnOneLine; ++i) line += QStringLiteral("<SYNC Start=%1><P Class=KRCC>c%1").arg(i * 10 + 10);
    return samiFile(line);
}

QByteArray unbalancedSami() {
    return samiFile(QStringLiteral("<SYNC Start=1000><P Class=KRCC><font color=red><b><i>never closed\n"
                                   "<SYNC Start=2000><P Class=KRCC></font></b></i></ruby></rt>closed, never opened\n"
                                   "<SYNC Start=3000><P Class=KRCC><ruby>base<rt>ruby<rt>again</ruby></ruby>\n"
                                   "<SYNC Start=4000><P Class=KRCC>< <font <b text> >> </\n"));
}

QByteArray unbalancedSubRip() {
    return (subRipCue(1, 1000, QStringLiteral("<i><b><font color=\"#ff0000\">never closed")) +
            subRipCue(2, 2000, QStringLiteral("</i></b></font>closed, never opened")) +
            subRipCue(3, 3000, QStringLiteral("< <i <font color=> >> </")))
        .toUtf8();
}

QString nested(const QString& open, const QString& close, const QString& text) {
    return open.repeated(kNestingDepth) + text + close.repeated(kNestingDepth);
}

QByteArray nestedSami() {
    return samiFile(QStringLiteral("<SYNC Start=1000><P Class=KRCC>%1\n<SYNC Start=2000><P Class=KRCC>%2\n")
                        .arg(nested(QStringLiteral("<font color=#ff0000>"), QStringLiteral("</font>"), QStringLiteral("deep")),
                             nested(QStringLiteral("<ruby>"), QStringLiteral("</ruby>"), QStringLiteral("x<rt>y</rt>"))));
}

QByteArray nestedSubRip() {
    return (subRipCue(1, 1000, nested(QStringLiteral("<i><b>"), QStringLiteral("</b></i>"), QStringLiteral("deep"))) +
            subRipCue(2, 2000, QStringLiteral("<font color=\"red\">").repeated(kNestingDepth) + QStringLiteral("open")))
        .toUtf8();
}

struct CaptionCase {
    const char* file;
    std::function<QByteArray()> bytes;
    QString error;      // the entry's mark: kErrorLoaded when it parsed
    int minimumKeys;    // time keys the first entry holds at least (parsed files)
};

void PrintTo(const CaptionCase& c, std::ostream* out) { *out << c.file; }

// Walks the per-tick lookup over every time of the entry, as the caption timer would.
void sweepLookup(const MySubtitle& set, int entry) {
    const SortedKeys& sorted = set.subtitleSorteds()[entry];
    const qint32 last = sorted.values.empty() ? 0 : sorted.values.back();
    qint32 position = kNoSortedIdx;
    for (qint32 time = 0; time <= last + kLookupStepMs; time += kLookupStepMs) {
        set.isUpdatedSortedIdx(position, entry, time);
        ASSERT_LT(position, sorted.size());
        ASSERT_NE(set.captionRecordAt(entry, position), nullptr);
    }
}

class HostileCaptions : public testing::TestWithParam<CaptionCase> {};

TEST_P(HostileCaptions, GiveTheirEntryWithinTheBound) {
    const CaptionCase& c = GetParam();
    const QString path = reliability::scratchPath(QString::fromLatin1(c.file));
    ASSERT_TRUE(test_support::writeFile(path, c.bytes()));
    reliability::CaseBound bound(QString::fromLatin1(c.file), kCaseBound);
    MySubtitle set;
    set.openCandidate({QUrl::fromLocalFile(path), QStringLiteral("v")},
                      captions::openingEncodingsForMenuPosition(captions::kDefaultEncodingMenuPosition));
    ASSERT_GE(set.count(), 1) << c.file;
    EXPECT_EQ(set.subtitleErrors().first(), c.error) << c.file;
    if (c.error != kErrorLoaded) return;
    EXPECT_GE(set.subtitleTCDics().first().size(), c.minimumKeys) << c.file;
    set.setOrders({});
    for (int entry = 0; entry < set.count(); ++entry) sweepLookup(set, entry);
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, HostileCaptions,
    testing::Values(
        // Three cues survive; the one whose time line a NUL breaks is skipped.
        CaptionCase{"nul.srt", subRipWithNuls, kErrorLoaded, 3},
        CaptionCase{"nul.smi", samiWithNuls, kErrorLoaded, 2},
        CaptionCase{"syncs_on_one_line.smi", syncsOnOneLine, kErrorLoaded, kSyncsOnOneLine},
        CaptionCase{"unbalanced.smi", unbalancedSami, kErrorLoaded, 4},
        CaptionCase{"unbalanced.srt", unbalancedSubRip, kErrorLoaded, 3},
        CaptionCase{"nested.smi", nestedSami, kErrorLoaded, 2},
        CaptionCase{"nested.srt", nestedSubRip, kErrorLoaded, 2},
        CaptionCase{"random.srt", [] { return reliability::randomBytes(64 * 1024, 11); }, kErrorUndecodable, 0},
        CaptionCase{"random.smi", [] { return reliability::randomBytes(64 * 1024, 12); }, kErrorUndecodable, 0},
        CaptionCase{"empty.srt", [] { return QByteArray(); }, kErrorNotCaptions, 0},
        CaptionCase{"text.srt", [] { return QByteArray("no captions here\n"); }, kErrorNotCaptions, 0}));

// The caption load's path: the files beside a movie are found by name and each
// gives its entry, the hostile ones among them included.
TEST(HostileCaptionsBesideAMovie, AreFoundAndEachGivesItsEntry) {
    const QString folder = reliability::scratchPath(QStringLiteral("beside"));
    ASSERT_TRUE(test_support::writeFile(folder + QStringLiteral("/film.mkv"), QByteArray("not even a movie")));
    ASSERT_TRUE(test_support::writeFile(folder + QStringLiteral("/film.smi"), syncsOnOneLine()));
    ASSERT_TRUE(test_support::writeFile(folder + QStringLiteral("/film.srt"), nestedSubRip()));
    ASSERT_TRUE(test_support::writeFile(folder + QStringLiteral("/film*.srt"), subRipWithNuls()));
    reliability::CaseBound bound(QStringLiteral("captions beside a movie"), kCaseBound);
    MySubtitle set;
    set.openSubtitleFileURL(QUrl::fromLocalFile(folder + QStringLiteral("/film.mkv")),
                            captions::openingEncodingsForMenuPosition(captions::kDefaultEncodingMenuPosition), false, QUrl());
    EXPECT_EQ(set.count(), 3);
    for (const QString& error : set.subtitleErrors()) EXPECT_EQ(error, kErrorLoaded);
}

// What stands under a caption's name need not be a file: a folder, a named
// pipe nobody writes to (opening it for reading would wait for a writer
// forever), a link to itself. Each gives a failed entry or none, at once.
TEST(HostileCaptionsBesideAMovie, ThatAreNoFilesNeverHoldTheLoadUp) {
    const QString folder = reliability::scratchPath(QStringLiteral("not_files"));
    ASSERT_TRUE(test_support::writeFile(folder + QStringLiteral("/film.mkv"), QByteArray("not even a movie")));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/film.smi")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/film.srt")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("film*.srt"), folder + QStringLiteral("/film*.srt")));
    reliability::CaseBound bound(QStringLiteral("captions that are no files"), kNoFileBound);
    MySubtitle set;
    set.openSubtitleFileURL(QUrl::fromLocalFile(folder + QStringLiteral("/film.mkv")),
                            captions::openingEncodingsForMenuPosition(captions::kDefaultEncodingMenuPosition), false, QUrl());
    EXPECT_EQ(set.count(), 2);
    for (const QString& error : set.subtitleErrors()) EXPECT_EQ(error, kErrorUnreadable);
}

}  // namespace
