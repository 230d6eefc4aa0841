// The pixel conversions on one core: one 1080p picture of each kind and a
// 4K 10-bit picture, converted into a bitmap allocated once (the conversion
// itself allocates nothing). A 4K 10-bit picture must convert well inside
// half a frame time at 25 pictures per second (20 ms).
#include "engine/video_conversion.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Owns the bytes of three planes, while planes holds pointers into them. A copy would still point
// into the vectors of the original, so a Picture is built in place and used there.
struct Picture {
    std::vector<uint8_t> plane[3];
    PicturePlanes planes;
    Picture(int width, int height, int bytesPerSample, bool chromaHalved) {
        // The fixed seed gives the same samples in every run, which keeps the timings comparable.
        std::mt19937 random(7);
        for (int p = 0; p < 3; ++p) {
            // Only the second and third planes are halved, in both directions: 1920x1080 gives
            // 960x540.
            const int w = (p > 0 && chromaHalved) ? width / 2 : width;
            const int h = (p > 0 && chromaHalved) ? height / 2 : height;
            // Rounds the row up to a multiple of 64 bytes: 100 becomes 163 / 64 * 64 = 128. The
            // widths used below already are multiples, so their rows get no padding.
            const int lineSize = (w * bytesPerSample + 63) / 64 * 64;  // decoders align rows
            plane[p].resize(size_t(lineSize) * h);
            for (size_t i = 0; i < plane[p].size(); i += bytesPerSample) {
                // Two-byte samples stay within ten bits, 0 to 1023, and are stored low byte first:
                // 677 is written as 0xA5, 0x02.
                const int value = int(random() % (bytesPerSample == 2 ? 1024 : 256));
                plane[p][i] = uint8_t(value);
                if (bytesPerSample == 2) plane[p][i + 1] = uint8_t(value >> 8);
            }
            planes.data[p] = plane[p].data();
            planes.lineSize[p] = lineSize;
        }
        planes.width = width;
        planes.height = height;
    }
};

void convert(benchmark::State& state, PictureConversion conversion, int width, int height) {
    // The source depth is chosen here, not that of the result: kArgb8From444 also reads two-byte
    // samples.
    const bool tenBit = conversion != PictureConversion::kPacked420 && conversion != PictureConversion::kPacked420Field;
    const bool halved = conversion != PictureConversion::kRgba16From444 && conversion != PictureConversion::kArgb8From444;
    const Picture picture(width, height, tenBit ? 2 : 1, halved);
    std::vector<uint8_t> bitmap(bitmapBytes(conversion, width, height));
    for (auto _ : state) {
        convertPicture(picture.planes, conversion, true, bitmap.data());
        benchmark::DoNotOptimize(bitmap.data());
        // Makes the compiler treat the bitmap's bytes as used, so the conversion cannot be
        // optimized away.
        benchmark::ClobberMemory();
    }
    // The rate counts bytes written to the bitmap, not bytes read from the planes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bitmap.size()));
    // The rate flag divides by the elapsed seconds and the invert flag turns the result over. For
    // 50 pictures in 0.4 s, 0.05 / 0.4 = 0.125 inverts to 8 ms.
    state.counters["ms_per_picture"] =
        benchmark::Counter(double(state.iterations()) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The second argument only labels the result; the rest are passed to convert after the state.
BENCHMARK_CAPTURE(convert, packed420_1080p, PictureConversion::kPacked420, 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert, packed420_field_1080i, PictureConversion::kPacked420Field, 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert, packed420_from10_1080p, PictureConversion::kPacked420From10, 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert, rgba16_from420_1080p, PictureConversion::kRgba16From420, 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert, rgba16_from420_4k, PictureConversion::kRgba16From420, 3840, 2160)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert, rgba16_from444_4k, PictureConversion::kRgba16From444, 3840, 2160)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert, argb8_from444_4k, PictureConversion::kArgb8From444, 3840, 2160)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert, packed420_4k, PictureConversion::kPacked420, 3840, 2160)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
