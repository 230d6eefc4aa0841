// The RGB conversions of 10-bit pictures, with the player's fixed-point
// coefficients and divisions that truncate towards zero. The chroma
// differences are computed over short chunks by loops the compiler
// vectorises; the pixels are written eight at a time with AVX2 where the
// processor has it (checked once at run time), by plain loops elsewhere and
// for the last few pixels of a row. A 4K 10-bit picture has to convert well
// inside one frame time on one core.
#include "engine/video_conversion.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZEMBRIX_HAS_AVX2_KERNELS 1
#endif

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZEMBRIX_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ZEMBRIX_VECTOR_CLONES
#endif

namespace {

constexpr int kChromaZero = 512;     // 10-bit chroma midpoint
constexpr int kLumaBlack = 64;       // 10-bit video-range black
constexpr int kScale = 10000;        // denominator of the fixed-point coefficients
constexpr int kCrToR = 14020;
constexpr int kCrToG = 7143;
constexpr int kCbToG = 3437;
constexpr int kCbToB = 17700;
constexpr int kTo16Bits = 64;        // 10-bit to 16-bit range
constexpr int kTo8BitsDivisor = 4;   // 10-bit to 8-bit range
constexpr int kMax16 = 65535;
constexpr int kMax8 = 255;
constexpr int kChunk = 256;          // chroma samples whose differences are computed together

inline int clampTo(int value, int maximum) { return std::clamp(value, 0, maximum); }

// The three chroma differences of kChunk (or fewer) chroma samples.
struct ChromaDifferences {
    int dr[kChunk], dg[kChunk], db[kChunk];
};

ZEMBRIX_VECTOR_CLONES
void computeDifferences(const uint16_t* __restrict cb, const uint16_t* __restrict cr, int count,
                        ChromaDifferences& d) {
    for (int i = 0; i < count; ++i) {
        const int r = cr[i] - kChromaZero;
        const int b = cb[i] - kChromaZero;
        d.dr[i] = r * kCrToR / kScale;
        d.dg[i] = (r * kCrToG + b * kCbToG) / kScale;
        d.db[i] = b * kCbToB / kScale;
    }
}

// count pixels of one luma row; chroma index x >> Shift (1 for 4:2:0, 0 for 4:4:4).
#if defined(ZEMBRIX_HAS_AVX2_KERNELS)
const bool kHasAvx2 = __builtin_cpu_supports("avx2");

// Eight chroma differences for pixels x..x+7: each shared by two pixels (Shift 1) or not.
template <int Shift>
__attribute__((target("avx2"))) inline __m256i differencesAt(const int* d, int x) {
    if constexpr (Shift == 0) return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x / 2));
    return _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(four), _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3));
}

__attribute__((target("avx2"))) inline __m256i lumaAt(const uint16_t* y, int x) {
    const __m128i samples = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + x));
    return _mm256_sub_epi32(_mm256_cvtepu16_epi32(samples), _mm256_set1_epi32(kLumaBlack));
}

// The bitmaps are large (66 MB for 4K RGBA) and read next by another thread:
// where the row is 16-byte aligned the stores bypass the cache, which saves
// reading the old bytes in and is what keeps 4K inside its time.
__attribute__((target("avx2"))) inline void store32(uint8_t* to, __m256i value, bool streaming) {
    if (!streaming) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), value);
        return;
    }
    _mm_stream_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(value));
    _mm_stream_si128(reinterpret_cast<__m128i*>(to + 16), _mm256_extracti128_si256(value, 1));
}

inline bool isAligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

// Returns how many pixels it wrote (a multiple of eight). Saturating packs do the clamping.
template <int Shift>
__attribute__((target("avx2"))) int writeRgba16Avx2(const uint16_t* y, const ChromaDifferences& d, int count,
                                                   uint16_t* out) {
    const __m256i alpha = _mm256_set1_epi32(kMax16);
    const __m256i pairs = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,  //
                                           0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const bool streaming = isAligned16(out);
    uint8_t* to = reinterpret_cast<uint8_t*>(out);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i luma = lumaAt(y, x);
        const __m256i r = _mm256_slli_epi32(_mm256_add_epi32(luma, differencesAt<Shift>(d.dr, x)), 6);
        const __m256i g = _mm256_slli_epi32(_mm256_sub_epi32(luma, differencesAt<Shift>(d.dg, x)), 6);
        const __m256i b = _mm256_slli_epi32(_mm256_add_epi32(luma, differencesAt<Shift>(d.db, x)), 6);
        const __m256i rg = _mm256_shuffle_epi8(_mm256_packus_epi32(r, g), pairs);  // per lane R0G0 R1G1 R2G2 R3G3
        const __m256i ba = _mm256_shuffle_epi8(_mm256_packus_epi32(b, alpha), pairs);
        const __m256i low = _mm256_unpacklo_epi32(rg, ba);   // pixels 0 1 | 4 5
        const __m256i high = _mm256_unpackhi_epi32(rg, ba);  // pixels 2 3 | 6 7
        store32(to + 8 * x, _mm256_permute2x128_si256(low, high, 0x20), streaming);
        store32(to + 8 * x + 32, _mm256_permute2x128_si256(low, high, 0x31), streaming);
    }
    return x;
}

// (v >> 2) differs from v / 4 only for negative v, which both clamp to 0.
__attribute__((target("avx2"))) int writeArgb8Avx2(const uint16_t* y, const ChromaDifferences& d, int count,
                                                 uint8_t* out) {
    const __m256i alpha = _mm256_set1_epi32(kMax8);
    const __m256i order = _mm256_setr_epi8(0, 8, 12, 4, 1, 9, 13, 5, 2, 10, 14, 6, 3, 11, 15, 7,  //
                                           0, 8, 12, 4, 1, 9, 13, 5, 2, 10, 14, 6, 3, 11, 15, 7);
    const bool streaming = isAligned16(out);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i luma = lumaAt(y, x);
        const __m256i r = _mm256_srai_epi32(_mm256_add_epi32(luma, differencesAt<0>(d.dr, x)), 2);
        const __m256i g = _mm256_srai_epi32(_mm256_sub_epi32(luma, differencesAt<0>(d.dg, x)), 2);
        const __m256i b = _mm256_srai_epi32(_mm256_add_epi32(luma, differencesAt<0>(d.db, x)), 2);
        // per lane A0-3 B0-3 R0-3 G0-3, then reordered to A R G B per pixel
        const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(alpha, b), _mm256_packus_epi32(r, g));
        store32(out + 4 * x, _mm256_shuffle_epi8(bytes, order), streaming);
    }
    return x;
}
#endif

template <int Shift>
void writeRgba16(const uint16_t* __restrict y, const ChromaDifferences& d, int count, uint16_t* __restrict out) {
    int x = 0;
#if defined(ZEMBRIX_HAS_AVX2_KERNELS)
    if (kHasAvx2) x = writeRgba16Avx2<Shift>(y, d, count, out);
#endif
    for (; x < count; ++x) {
        const int luma = y[x] - kLumaBlack;
        const int c = x >> Shift;
        out[4 * x + 0] = static_cast<uint16_t>(clampTo((luma + d.dr[c]) * kTo16Bits, kMax16));
        out[4 * x + 1] = static_cast<uint16_t>(clampTo((luma - d.dg[c]) * kTo16Bits, kMax16));
        out[4 * x + 2] = static_cast<uint16_t>(clampTo((luma + d.db[c]) * kTo16Bits, kMax16));
        out[4 * x + 3] = kMax16;
    }
}

void writeArgb8(const uint16_t* __restrict y, const ChromaDifferences& d, int count, uint8_t* __restrict out) {
    int x = 0;
#if defined(ZEMBRIX_HAS_AVX2_KERNELS)
    if (kHasAvx2) x = writeArgb8Avx2(y, d, count, out);
#endif
    for (; x < count; ++x) {
        const int luma = y[x] - kLumaBlack;
        out[4 * x + 0] = kMax8;
        out[4 * x + 1] = static_cast<uint8_t>(clampTo((luma + d.dr[x]) / kTo8BitsDivisor, kMax8));
        out[4 * x + 2] = static_cast<uint8_t>(clampTo((luma - d.dg[x]) / kTo8BitsDivisor, kMax8));
        out[4 * x + 3] = static_cast<uint8_t>(clampTo((luma + d.db[x]) / kTo8BitsDivisor, kMax8));
    }
}

const uint16_t* row16(const PicturePlanes& planes, int plane, int index) {
    return reinterpret_cast<const uint16_t*>(planes.data[plane] + static_cast<ptrdiff_t>(index) * planes.lineSize[plane]);
}

// Walks the picture in chunks: shift 1 for 4:2:0 (one chroma row per pair of
// luma rows, one chroma sample per pair of pixels), 0 for 4:4:4.
template <typename WriteChunk>
void forEachChunk(const PicturePlanes& planes, int shift, WriteChunk&& write) {
    ChromaDifferences d;
    const int chromaWidth = (planes.width + shift) >> shift;
    const int rowsPerChroma = 1 << shift;
    for (int chromaRow = 0; chromaRow * rowsPerChroma < planes.height; ++chromaRow) {
        const uint16_t* cb = row16(planes, 1, chromaRow);
        const uint16_t* cr = row16(planes, 2, chromaRow);
        for (int c0 = 0; c0 < chromaWidth; c0 += kChunk) {
            const int chromaCount = std::min(kChunk, chromaWidth - c0);
            computeDifferences(cb + c0, cr + c0, chromaCount, d);
            const int x0 = c0 << shift;
            const int pixels = std::min(chromaCount << shift, planes.width - x0);
            for (int r = chromaRow * rowsPerChroma; r < std::min(planes.height, (chromaRow + 1) * rowsPerChroma); ++r)
                write(r, x0, pixels, d);
        }
    }
}

}  // namespace

Rgb16 rgb16From10bit(int y, int cb, int cr) {
    ChromaDifferences d;
    const uint16_t cbSample = static_cast<uint16_t>(cb), crSample = static_cast<uint16_t>(cr);
    computeDifferences(&cbSample, &crSample, 1, d);
    const uint16_t luma = static_cast<uint16_t>(y);
    uint16_t pixel[4];
    writeRgba16<0>(&luma, d, 1, pixel);
    return {pixel[0], pixel[1], pixel[2]};
}

namespace {
// Streaming stores are weakly ordered: fenced before the bitmap is handed on.
void finishStores() {
#if defined(ZEMBRIX_HAS_AVX2_KERNELS)
    _mm_sfence();
#endif
}
}  // namespace

void convertYuv420p10ToRgba16(const PicturePlanes& planes, uint8_t* out) {
    const size_t stride = static_cast<size_t>(planes.width) * 4;  // in 16-bit values
    uint16_t* out16 = reinterpret_cast<uint16_t*>(out);
    forEachChunk(planes, 1, [&](int r, int x0, int pixels, const ChromaDifferences& d) {
        writeRgba16<1>(row16(planes, 0, r) + x0, d, pixels, out16 + r * stride + 4 * x0);
    });
    finishStores();
}

void convertYuv444p10ToRgba16(const PicturePlanes& planes, uint8_t* out) {
    const size_t stride = static_cast<size_t>(planes.width) * 4;
    uint16_t* out16 = reinterpret_cast<uint16_t*>(out);
    forEachChunk(planes, 0, [&](int r, int x0, int pixels, const ChromaDifferences& d) {
        writeRgba16<0>(row16(planes, 0, r) + x0, d, pixels, out16 + r * stride + 4 * x0);
    });
    finishStores();
}

void convertYuv444p10ToArgb8(const PicturePlanes& planes, uint8_t* out) {
    const size_t stride = static_cast<size_t>(planes.width) * 4;
    forEachChunk(planes, 0, [&](int r, int x0, int pixels, const ChromaDifferences& d) {
        writeArgb8(row16(planes, 0, r) + x0, d, pixels, out + r * stride + 4 * x0);
    });
    finishStores();
}
