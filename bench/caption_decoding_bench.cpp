// Deciding the encoding of a caption file and decoding it, on the caption
// benchmark files (made by captions_make_files.py beside this source) and on
// 50 MB of UTF-8 with one stray byte, which takes the replacing path.
#include "bench/caption_bench_files.h"
#include "subtitles/caption_encodings.h"
#include "subtitles/text_decoding.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

// The size of the generated UTF-8 file: as large as the caption files the player accepts get in practice.
constexpr qsizetype kBigFileBytes = 50 * 1000 * 1000;

void decode(benchmark::State& state, const QByteArray& bytes) {
    const std::vector<int> encodings = captions::openingEncodingsForMenuPosition(captions::kDefaultEncodingMenuPosition);
    for (auto _ : state) {
        std::optional<captions::DecodedCaptionText> decoded = captions::decodeCaptionText(bytes, encodings);
        if (!decoded) state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

QByteArray fileBytes(const char* name) {
    QFile file(benchmarkFiles().path() + QLatin1Char('/') + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray bigUtf8WithOneStrayByte() {
    const QByteArray cue = "1\n00:00:01,000 --> 00:00:02,000\n\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 caption\n\n";
    QByteArray bytes;
    bytes.reserve(kBigFileBytes + cue.size());
    while (bytes.size() < kBigFileBytes) bytes += cue;
    bytes[bytes.size() / 2] = '\xFF';
    return bytes;
}

void BM_DecodeSamiUtf8(benchmark::State& state) { decode(state, fileBytes("two_hours_utf8.smi")); }
void BM_DecodeSamiCp949(benchmark::State& state) { decode(state, fileBytes("two_hours_cp949.smi")); }
void BM_DecodeBigUtf8WithAStrayByte(benchmark::State& state) {
    static const QByteArray bytes = bigUtf8WithOneStrayByte();
    decode(state, bytes);
}
BENCHMARK(BM_DecodeSamiUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSamiCp949)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBigUtf8WithAStrayByte)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
