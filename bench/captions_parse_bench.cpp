// Parsing large caption files in process: a 60,000-cue SubRip file, a
// 120,000-sync SAMI file and a SAMI file naming 20,000 classes (of which the
// parser keeps its limit). The texts are made here, already decoded, so only
// the parsers, the markup cleaning and the styling are measured.
#include "subtitles/sami_parser.h"
#include "subtitles/subrip_parser.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSubRipCues = 60000;
// Counts the syncs that show a caption and those that blank it, so the text holds half as many
// captions, 60,000.
constexpr int kSamiSyncs = 120000;
constexpr int kSamiClasses = 20000;
constexpr int kCueSpacingMs = 2000;
// Shorter than the spacing, which leaves 500 ms between cues: the second one runs from 2000 to
// 3500 ms.
constexpr int kCueLengthMs = 1500;

// Splits milliseconds into SubRip's hours, minutes, seconds and thousandths: 3723004 becomes
// 01:02:03,004. Hours are not wrapped, and the last cue starts at 33:19:58,000.
QString timestamp(qint64 ms) {
    return QString::asprintf("%02lld:%02lld:%02lld,%03lld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
}

// The text is built on the first call and kept for the rest of the process, so later calls return
// the same string.
const QString& subRipText() {
    static const QString text = [] {
        QString file;
        for (int i = 0; i < kSubRipCues; ++i) {
            const qint64 start = qint64(i) * kCueSpacingMs;
            // The first argument fills both places marked %1, the cue number and the line's text.
            // The italic tags and the entity give the markup cleaning something to do.
            file += QStringLiteral("%1\n%2 --> %3\n<i>Line %1</i> of the captions\nsecond line &amp; more\n\n")
                        .arg(i + 1)
                        .arg(timestamp(start), timestamp(start + kCueLengthMs));
        }
        return file;
    }();
    return text;
}

// Each pass writes two syncs, one with the caption and one 1500 ms later holding only a
// non-breaking space.
const QString& samiText() {
    static const QString text = [] {
        QString file = QStringLiteral("<SAMI><BODY>\n");
        for (int i = 0; i < kSamiSyncs / 2; ++i) {
            const qint64 start = qint64(i) * kCueSpacingMs;
            file += QStringLiteral("<SYNC Start=%1><P Class=KRCC>\n    Caption %2<br/>\n    <font color=red>line</font>\n"
                                   "<SYNC Start=%3><P Class=KRCC>&nbsp;\n")
                        .arg(start)
                        .arg(i)
                        .arg(start + kCueLengthMs);
        }
        return file + QStringLiteral("</BODY></SAMI>\n");
    }();
    return text;
}

// Every sync names a class of its own, C0 to C19999, one second apart, so the number of classes
// grows with the text.
const QString& manyClassesText() {
    static const QString text = [] {
        QString file = QStringLiteral("<SAMI><BODY>\n");
        for (int i = 0; i < kSamiClasses; ++i)
            file += QStringLiteral("<SYNC Start=%1><P Class=C%2>Caption %2\n").arg(qint64(i) * 1000).arg(i);
        return file + QStringLiteral("</BODY></SAMI>\n");
    }();
    return text;
}

void BM_ParseSubRip60000Cues(benchmark::State& state) {
    // Fetched before the loop, so that building the text stays out of the measured time.
    const QString& text = subRipText();
    for (auto _ : state) benchmark::DoNotOptimize(captions::parsingSrtFileToTimeContent(text, {}));
    // Doubled because a QString holds two bytes per UTF-16 unit; the rate is that of the decoded
    // text, not of a file.
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void BM_ParseSami120000Syncs(benchmark::State& state) {
    const QString& text = samiText();
    for (auto _ : state) benchmark::DoNotOptimize(captions::parsingSmiFileToLocalTimeContent(text, {}));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void BM_ParseSami20000Classes(benchmark::State& state) {
    const QString& text = manyClassesText();
    for (auto _ : state) benchmark::DoNotOptimize(captions::parsingSmiFileToLocalTimeContent(text, {}));
}

BENCHMARK(BM_ParseSubRip60000Cues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseSami120000Syncs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseSami20000Classes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
