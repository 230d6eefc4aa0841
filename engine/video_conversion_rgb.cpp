// The RGB conversions of 10-bit pictures, with the player's fixed-point
// coefficients and divisions that truncate towards zero. The loops are written
// plainly over short chunks so that the compiler vectorises them; the AVX2
// clone is picked at run time where the processor has it. A 4K 10-bit picture
// has to convert well inside one frame time on one core.
#include "engine/video_conversion.h"

#include <algorithm>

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
template <int Shift>
ZEMBRIX_VECTOR_CLONES
void writeRgba16(const uint16_t* __restrict y, const ChromaDifferences& d, int count, uint16_t* __restrict out) {
    for (int x = 0; x < count; ++x) {
        const int luma = y[x] - kLumaBlack;
        const int c = x >> Shift;
        out[4 * x + 0] = static_cast<uint16_t>(clampTo((luma + d.dr[c]) * kTo16Bits, kMax16));
        out[4 * x + 1] = static_cast<uint16_t>(clampTo((luma - d.dg[c]) * kTo16Bits, kMax16));
        out[4 * x + 2] = static_cast<uint16_t>(clampTo((luma + d.db[c]) * kTo16Bits, kMax16));
        out[4 * x + 3] = kMax16;
    }
}

ZEMBRIX_VECTOR_CLONES
void writeArgb8(const uint16_t* __restrict y, const ChromaDifferences& d, int count, uint8_t* __restrict out) {
    for (int x = 0; x < count; ++x) {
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

void convertYuv420p10ToRgba16(const PicturePlanes& planes, uint8_t* out) {
    const size_t stride = static_cast<size_t>(planes.width) * 4;  // in 16-bit values
    uint16_t* out16 = reinterpret_cast<uint16_t*>(out);
    forEachChunk(planes, 1, [&](int r, int x0, int pixels, const ChromaDifferences& d) {
        writeRgba16<1>(row16(planes, 0, r) + x0, d, pixels, out16 + r * stride + 4 * x0);
    });
}

void convertYuv444p10ToRgba16(const PicturePlanes& planes, uint8_t* out) {
    const size_t stride = static_cast<size_t>(planes.width) * 4;
    uint16_t* out16 = reinterpret_cast<uint16_t*>(out);
    forEachChunk(planes, 0, [&](int r, int x0, int pixels, const ChromaDifferences& d) {
        writeRgba16<0>(row16(planes, 0, r) + x0, d, pixels, out16 + r * stride + 4 * x0);
    });
}

void convertYuv444p10ToArgb8(const PicturePlanes& planes, uint8_t* out) {
    const size_t stride = static_cast<size_t>(planes.width) * 4;
    forEachChunk(planes, 0, [&](int r, int x0, int pixels, const ChromaDifferences& d) {
        writeArgb8(row16(planes, 0, r) + x0, d, pixels, out + r * stride + 4 * x0);
    });
}
