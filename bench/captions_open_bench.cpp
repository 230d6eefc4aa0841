// Opening the caption benchmark files in process: read, decode, classify,
// parse, clean and style, as openSubtitleFileURL does for a movie. The files
// are made by captions_make_files.py beside this source.
#include "bench/caption_bench_files.h"
#include "subtitles/caption_encodings.h"
#include "subtitles/my_subtitle.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

// The path and the encodings are worked out before the loop, so making the files, which the first
// call of benchmarkFiles sets off, is not timed.
void openFile(benchmark::State& state, const char* name) {
    const QString path = benchmarkFiles().path() + QLatin1Char('/') + QLatin1String(name);
    const std::vector<int> encodings = captions::openingEncodingsForMenuPosition(captions::kDefaultEncodingMenuPosition);
    int entries = 0;
    for (auto _ : state) {
        // A new set in each pass makes every pass open the file from nothing; creating and
        // destroying the set is part of the measured time.
        MySubtitle set;
        set.openCandidate({QUrl::fromLocalFile(path), QStringLiteral("v")}, encodings);
        // Overwritten in each pass, so the counter reports the last one.
        entries = set.count();
        benchmark::DoNotOptimize(set);
    }
    state.counters["entries"] = entries;
    // Counts the size on disk: ten passes over a 2 MB file make 20 MB.
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// The names given here must match those the script writes into the temporary folder.
void BM_OpenSamiUtf8(benchmark::State& state) { openFile(state, "two_hours_utf8.smi"); }
void BM_OpenSamiCp949(benchmark::State& state) { openFile(state, "two_hours_cp949.smi"); }
void BM_OpenSubRip(benchmark::State& state) { openFile(state, "two_hours.srt"); }
void BM_OpenLargeSami(benchmark::State& state) { openFile(state, "large_120000_syncs.smi"); }
void BM_OpenLargeSubRip(benchmark::State& state) { openFile(state, "large_60000_cues.srt"); }
BENCHMARK(BM_OpenSamiUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSamiCp949)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSubRip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLargeSami)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLargeSubRip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
