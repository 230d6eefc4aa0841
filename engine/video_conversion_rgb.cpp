// The RGB conversions of 10-bit pictures, with the player's fixed-point
// coefficients and divisions that truncate towards zero. A 4K 10-bit picture
// has to convert in half a frame time on one core, which leaves room for
// little beyond moving the bytes (50 MB read, 66 MB written for 4:4:4 to
// RGBA 16-bit), so each conversion is one pass over the picture: with AVX2
// (checked once at run time) eight pixels at a time, chroma differences and
// all kept in registers; plain loops elsewhere and for the last pixels of a row.
//
// The vector path evaluates the integer divisions in single precision. That
// is exact for 10-bit samples: every product and sum before the division is
// an integer below 2^24, hence exact in a float; each quotient is then taken
// with a factor rounded up, so that a whole quotient never lands below its
// integer, and the error above it (under 1.2e-4) stays below the smallest
// distance of a true quotient from the next integer (1e-4 for 1/10000, more
// for the other two). The conversion tests check every chroma pair.
// Samples above 10 bits are read as 1023 on both paths.
#include "engine/video_conversion.h"

#include <algorithm>
#include <bit>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZEMBRIX_HAS_AVX2_KERNELS 1
#endif

namespace {

constexpr int kChromaZero = 512;     // 10-bit chroma midpoint
constexpr int kLumaBlack = 64;       // 10-bit video-range black
constexpr int kMax10 = 1023;         // largest 10-bit sample
constexpr int kScale = 10000;        // denominator of the fixed-point coefficients
constexpr int kCrToR = 14020;
constexpr int kCrToG = 7143;
constexpr int kCbToG = 3437;
constexpr int kCbToB = 17700;
constexpr int kTo16BitsShift = 6;    // 10-bit to 16-bit range (x 64)
constexpr int kTo16Bits = 1 << kTo16BitsShift;
constexpr int kTo8BitsShift = 2;     // 10-bit to 8-bit range (/ 4; negatives clamp to 0 either way)
constexpr int kTo8BitsDivisor = 1 << kTo8BitsShift;
constexpr int kMax16 = 65535;
constexpr int kMax8 = 255;

inline int clampTo(int value, int maximum) { return std::clamp(value, 0, maximum); }
inline int tenBit(uint16_t sample) { return std::min<int>(sample, kMax10); }

struct Differences {
    int dr, dg, db;
};

inline Differences differencesOf(int cb, int cr) {
    const int r = cr - kChromaZero;
    const int b = cb - kChromaZero;
    return {r * kCrToR / kScale, (r * kCrToG + b * kCbToG) / kScale, b * kCbToB / kScale};
}

const uint16_t* row16(const PicturePlanes& planes, int plane, int index) {
    return reinterpret_cast<const uint16_t*>(planes.data[plane] + static_cast<ptrdiff_t>(index) * planes.lineSize[plane]);
}

// One luma row with its chroma row; chroma index x >> Shift (1 for 4:2:0, 0 for 4:4:4).
struct RowSource {
    const uint16_t* y;
    const uint16_t* cb;
    const uint16_t* cr;
};

template <int Shift>
void rgba16Pixels(const RowSource& row, int from, int to, uint16_t* out) {
    for (int x = from; x < to; ++x) {
        const Differences d = differencesOf(tenBit(row.cb[x >> Shift]), tenBit(row.cr[x >> Shift]));
        const int luma = tenBit(row.y[x]) - kLumaBlack;
        out[4 * x + 0] = static_cast<uint16_t>(clampTo((luma + d.dr) * kTo16Bits, kMax16));
        out[4 * x + 1] = static_cast<uint16_t>(clampTo((luma - d.dg) * kTo16Bits, kMax16));
        out[4 * x + 2] = static_cast<uint16_t>(clampTo((luma + d.db) * kTo16Bits, kMax16));
        out[4 * x + 3] = kMax16;
    }
}

void argb8Pixels(const RowSource& row, int from, int to, uint8_t* out) {
    for (int x = from; x < to; ++x) {
        const Differences d = differencesOf(tenBit(row.cb[x]), tenBit(row.cr[x]));
        const int luma = tenBit(row.y[x]) - kLumaBlack;
        out[4 * x + 0] = kMax8;
        out[4 * x + 1] = static_cast<uint8_t>(clampTo((luma + d.dr) / kTo8BitsDivisor, kMax8));
        out[4 * x + 2] = static_cast<uint8_t>(clampTo((luma - d.dg) / kTo8BitsDivisor, kMax8));
        out[4 * x + 3] = static_cast<uint8_t>(clampTo((luma + d.db) / kTo8BitsDivisor, kMax8));
    }
}

#if defined(ZEMBRIX_HAS_AVX2_KERNELS)
const bool kHasAvx2 = __builtin_cpu_supports("avx2");

// The float nearest above a quotient's factor (see the top of the file).
constexpr float roundedUp(double factor) {
    const float nearest = static_cast<float>(factor);
    return static_cast<double>(nearest) >= factor ? nearest
                                                  : std::bit_cast<float>(std::bit_cast<uint32_t>(nearest) + 1);
}
constexpr float kCrToRFactor = roundedUp(double(kCrToR) / kScale);
constexpr float kCbToBFactor = roundedUp(double(kCbToB) / kScale);
constexpr float kOneOverScale = roundedUp(1.0 / kScale);

#define ZEMBRIX_AVX2 __attribute__((target("avx2")))

// Eight 10-bit samples, widened to 32 bits.
ZEMBRIX_AVX2 inline __m256i load8(const uint16_t* p) {
    const __m128i samples = _mm_min_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi16(kMax10));
    return _mm256_cvtepu16_epi32(samples);
}

struct Differences8 {
    __m256i dr, dg, db;
};

ZEMBRIX_AVX2 inline Differences8 differences8(const uint16_t* cb, const uint16_t* cr) {
    const __m256 r = _mm256_cvtepi32_ps(_mm256_sub_epi32(load8(cr), _mm256_set1_epi32(kChromaZero)));
    const __m256 b = _mm256_cvtepi32_ps(_mm256_sub_epi32(load8(cb), _mm256_set1_epi32(kChromaZero)));
    const __m256 g = _mm256_add_ps(_mm256_mul_ps(r, _mm256_set1_ps(kCrToG)), _mm256_mul_ps(b, _mm256_set1_ps(kCbToG)));
    return {_mm256_cvttps_epi32(_mm256_mul_ps(r, _mm256_set1_ps(kCrToRFactor))),
            _mm256_cvttps_epi32(_mm256_mul_ps(g, _mm256_set1_ps(kOneOverScale))),
            _mm256_cvttps_epi32(_mm256_mul_ps(b, _mm256_set1_ps(kCbToBFactor)))};
}

// The differences of chroma samples 0-3 (Half 0) or 4-7 (Half 1), each for two pixels.
template <int Half>
ZEMBRIX_AVX2 inline Differences8 spread(const Differences8& d) {
    const __m256i index = _mm256_setr_epi32(4 * Half, 4 * Half, 4 * Half + 1, 4 * Half + 1, 4 * Half + 2, 4 * Half + 2,
                                            4 * Half + 3, 4 * Half + 3);
    return {_mm256_permutevar8x32_epi32(d.dr, index), _mm256_permutevar8x32_epi32(d.dg, index),
            _mm256_permutevar8x32_epi32(d.db, index)};
}

// The bitmaps are large (66 MB for 4K RGBA) and read next by another thread:
// where the row is 16-byte aligned the stores bypass the cache, so that the
// decoder's reference pictures stay in the shared cache beside them.
ZEMBRIX_AVX2 inline void store32(uint8_t* to, __m256i value, bool streaming) {
    if (!streaming) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), value);
        return;
    }
    _mm_stream_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(value));
    _mm_stream_si128(reinterpret_cast<__m128i*>(to + 16), _mm256_extracti128_si256(value, 1));
}

inline bool isAligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

// Eight RGBA 16-bit pixels (64 bytes). Saturating packs do the clamping.
ZEMBRIX_AVX2 inline void writeRgba16x8(__m256i luma, const Differences8& d, uint8_t* to, bool streaming) {
    const __m256i alpha = _mm256_set1_epi32(kMax16);
    const __m256i y = _mm256_sub_epi32(luma, _mm256_set1_epi32(kLumaBlack));
    const __m256i r = _mm256_slli_epi32(_mm256_add_epi32(y, d.dr), kTo16BitsShift);
    const __m256i g = _mm256_slli_epi32(_mm256_sub_epi32(y, d.dg), kTo16BitsShift);
    const __m256i b = _mm256_slli_epi32(_mm256_add_epi32(y, d.db), kTo16BitsShift);
    const __m256i rg = _mm256_packus_epi32(r, g);      // per lane R0-3 G0-3
    const __m256i ba = _mm256_packus_epi32(b, alpha);  // per lane B0-3 A0-3
    const __m256i rb = _mm256_unpacklo_epi16(rg, ba);  // R0 B0 R1 B1 ...
    const __m256i ga = _mm256_unpackhi_epi16(rg, ba);  // G0 A0 G1 A1 ...
    const __m256i low = _mm256_unpacklo_epi16(rb, ga);   // pixels 0 1 | 4 5
    const __m256i high = _mm256_unpackhi_epi16(rb, ga);  // pixels 2 3 | 6 7
    store32(to, _mm256_permute2x128_si256(low, high, 0x20), streaming);
    store32(to + 32, _mm256_permute2x128_si256(low, high, 0x31), streaming);
}

// Eight ARGB 8-bit pixels (32 bytes).
ZEMBRIX_AVX2 inline void writeArgb8x8(__m256i luma, const Differences8& d, uint8_t* to, bool streaming) {
    const __m256i alpha = _mm256_set1_epi32(kMax8);
    const __m256i order = _mm256_setr_epi8(0, 8, 12, 4, 1, 9, 13, 5, 2, 10, 14, 6, 3, 11, 15, 7,  //
                                           0, 8, 12, 4, 1, 9, 13, 5, 2, 10, 14, 6, 3, 11, 15, 7);
    const __m256i y = _mm256_sub_epi32(luma, _mm256_set1_epi32(kLumaBlack));
    const __m256i r = _mm256_srai_epi32(_mm256_add_epi32(y, d.dr), kTo8BitsShift);
    const __m256i g = _mm256_srai_epi32(_mm256_sub_epi32(y, d.dg), kTo8BitsShift);
    const __m256i b = _mm256_srai_epi32(_mm256_add_epi32(y, d.db), kTo8BitsShift);
    // per lane A0-3 B0-3 R0-3 G0-3, then reordered to A R G B per pixel
    const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(alpha, b), _mm256_packus_epi32(r, g));
    store32(to, _mm256_shuffle_epi8(bytes, order), streaming);
}

// Each returns how many pixels it wrote; the caller finishes the row.
ZEMBRIX_AVX2 int rgba16Row444Avx2(const RowSource& row, int width, uint8_t* out) {
    const bool streaming = isAligned16(out);
    int x = 0;
    for (; x + 8 <= width; x += 8) writeRgba16x8(load8(row.y + x), differences8(row.cb + x, row.cr + x), out + 8 * x, streaming);
    return x;
}

ZEMBRIX_AVX2 int argb8Row444Avx2(const RowSource& row, int width, uint8_t* out) {
    const bool streaming = isAligned16(out);
    int x = 0;
    for (; x + 8 <= width; x += 8) writeArgb8x8(load8(row.y + x), differences8(row.cb + x, row.cr + x), out + 4 * x, streaming);
    return x;
}

// Each row computes its chroma differences itself: writing the two rows of a
// chroma row side by side costs more in partly written cache lines than the
// differences cost to compute twice.
ZEMBRIX_AVX2 int rgba16Row420Avx2(const RowSource& row, int width, uint8_t* out) {
    const bool streaming = isAligned16(out);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const Differences8 d = differences8(row.cb + x / 2, row.cr + x / 2);
        writeRgba16x8(load8(row.y + x), spread<0>(d), out + 8 * x, streaming);
        writeRgba16x8(load8(row.y + x + 8), spread<1>(d), out + 8 * x + 64, streaming);
    }
    return x;
}

// Streaming stores are weakly ordered: fenced before the bitmap is handed on.
void finishStores() { _mm_sfence(); }
#else
void finishStores() {}
#endif

RowSource rowSource(const PicturePlanes& planes, int lumaRow, int chromaRow) {
    return {row16(planes, 0, lumaRow), row16(planes, 1, chromaRow), row16(planes, 2, chromaRow)};
}

}  // namespace

Rgb16 rgb16From10bit(int y, int cb, int cr) {
    const uint16_t luma = static_cast<uint16_t>(y), cbSample = static_cast<uint16_t>(cb), crSample = static_cast<uint16_t>(cr);
    uint16_t pixel[4];
    rgba16Pixels<0>({&luma, &cbSample, &crSample}, 0, 1, pixel);
    return {pixel[0], pixel[1], pixel[2]};
}

void convertYuv420p10ToRgba16(const PicturePlanes& planes, uint8_t* out) {
    const size_t stride = static_cast<size_t>(planes.width) * 8;
    for (int r = 0; r < planes.height; ++r) {
        const RowSource row = rowSource(planes, r, r / 2);
        uint8_t* to = out + r * stride;
        int done = 0;
#if defined(ZEMBRIX_HAS_AVX2_KERNELS)
        if (kHasAvx2) done = rgba16Row420Avx2(row, planes.width, to);
#endif
        rgba16Pixels<1>(row, done, planes.width, reinterpret_cast<uint16_t*>(to));
    }
    finishStores();
}

void convertYuv444p10ToRgba16(const PicturePlanes& planes, uint8_t* out) {
    const size_t stride = static_cast<size_t>(planes.width) * 8;
    for (int r = 0; r < planes.height; ++r) {
        const RowSource row = rowSource(planes, r, r);
        uint8_t* to = out + r * stride;
        int done = 0;
#if defined(ZEMBRIX_HAS_AVX2_KERNELS)
        if (kHasAvx2) done = rgba16Row444Avx2(row, planes.width, to);
#endif
        rgba16Pixels<0>(row, done, planes.width, reinterpret_cast<uint16_t*>(to));
    }
    finishStores();
}

void convertYuv444p10ToArgb8(const PicturePlanes& planes, uint8_t* out) {
    const size_t stride = static_cast<size_t>(planes.width) * 4;
    for (int r = 0; r < planes.height; ++r) {
        const RowSource row = rowSource(planes, r, r);
        uint8_t* to = out + r * stride;
        int done = 0;
#if defined(ZEMBRIX_HAS_AVX2_KERNELS)
        if (kHasAvx2) done = argb8Row444Avx2(row, planes.width, to);
#endif
        argb8Pixels(row, done, planes.width, to);
    }
    finishStores();
}
