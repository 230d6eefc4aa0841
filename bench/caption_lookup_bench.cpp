// The per-tick caption lookup: during normal playback each 50 ms tick walks at
// most one or two keys from the previous answer, so its cost does not grow with
// the number of captions. The seek case (a full walk from "none") is shown
// beside it for contrast.
#include "subtitles/caption_encodings.h"
#include "subtitles/my_subtitle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The caption timer's period.
constexpr qint32 kTickMs = 50;
constexpr qint32 kCueSpacingMs = 2400;

QString timestamp(qint64 ms) {
    return QString::asprintf("%02lld:%02lld:%02lld,%03lld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
}

// A subtitle set with one SubRip entry of cueCount cues, chosen as first.
struct CaptionSet {
    QTemporaryDir dir;
    MySubtitle set;
    qint32 duration = 0;

    explicit CaptionSet(int cueCount) {
        QByteArray text;
        for (int i = 0; i < cueCount; ++i) {
            const qint64 start = qint64(i) * kCueSpacingMs + 500;
            text += QByteArray::number(i + 1) + "\n" + timestamp(start).toLatin1() + " --> " +
                    timestamp(start + 1800).toLatin1() + "\nCaption number " + QByteArray::number(i) + "\n\n";
        }
        QFile file(dir.path() + QStringLiteral("/movie.srt"));
        if (file.open(QIODevice::WriteOnly)) file.write(text);
        file.close();
        set.openCandidate({QUrl::fromLocalFile(file.fileName()), QStringLiteral("v")},
                          captions::openingEncodingsForMenuPosition(captions::kDefaultEncodingMenuPosition));
        set.toggleRow(0);
        duration = cueCount * kCueSpacingMs;
    }
};

void BM_LookupPerTickDuringPlayback(benchmark::State& state) {
    CaptionSet captions(int(state.range(0)));
    qint32 position = kNoSortedIdx;
    qint32 time = 0;
    std::int64_t changes = 0;
    for (auto _ : state) {
        time += kTickMs;
        if (time >= captions.duration) time = 0;
        changes += captions.set.isUpdatedSortedIdx(position, captions.set.fstOrderIdx(), time);
        benchmark::DoNotOptimize(position);
    }
    state.counters["changes_per_tick"] = benchmark::Counter(double(changes) / double(state.iterations()));
}
BENCHMARK(BM_LookupPerTickDuringPlayback)->Arg(300)->Arg(3000)->Arg(30000);

void BM_LookupAfterSeekToTheMiddle(benchmark::State& state) {
    CaptionSet captions(int(state.range(0)));
    for (auto _ : state) {
        qint32 position = kNoSortedIdx;
        benchmark::DoNotOptimize(captions.set.isUpdatedSortedIdx(position, captions.set.fstOrderIdx(), captions.duration / 2));
    }
}
BENCHMARK(BM_LookupAfterSeekToTheMiddle)->Arg(300)->Arg(3000)->Arg(30000);

}  // namespace

BENCHMARK_MAIN();
