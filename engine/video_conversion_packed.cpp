// The packed 4:2:2 conversions: 8-bit 4:2:0 (whole picture or one field) and
// 10-bit 4:2:0 shifted to 8 bits. These run for every picture of the common
// movies, so the inner row loop interleaves sixteen pixels per step with SSE2
// (present on every x86-64); each output row is written once, front to back.
#include "engine/video_conversion.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// The bitmap is written once and read next by another thread (the upload), so
// the stores bypass the cache: no read of the old bytes, no eviction of the
// planes still being read. Rows that do not start 16-byte aligned store normally.
template <bool Streaming>
inline void store16(uint8_t* to, __m128i value) {
    if constexpr (Streaming)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to), value);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), value);
}
#endif

// One row of 8-bit samples: luma row y, chroma rows u and v, width pixels.
template <bool Streaming>
void packRow8(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int width) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 16 <= width; x += 16) {
        const __m128i luma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + x));
        const __m128i cb = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(u + x / 2));
        const __m128i cr = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + x / 2));
        const __m128i chroma = _mm_unpacklo_epi8(cb, cr);  // Cb0 Cr0 Cb1 Cr1 ...
        store16<Streaming>(out + 2 * x, _mm_unpacklo_epi8(chroma, luma));
        store16<Streaming>(out + 2 * x + 16, _mm_unpackhi_epi8(chroma, luma));
    }
#endif
    for (; x + 2 <= width; x += 2) {
        uint8_t* p = out + 2 * x;
        p[0] = u[x / 2];
        p[1] = y[x];
        p[2] = v[x / 2];
        p[3] = y[x + 1];
    }
    if (x < width) {  // odd width: the half pair that is left
        out[2 * x] = u[x / 2];
        out[2 * x + 1] = y[x];
    }
}

// The low 8 bits of a 10-bit sample shifted right by 2.
inline uint8_t to8(uint16_t sample) { return static_cast<uint8_t>(sample >> 2); }

template <bool Streaming>
void packRow10(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint8_t* out, int width) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i lowByte = _mm_set1_epi16(0x00ff);
    auto narrow = [&](const uint16_t* p) {  // 8 samples, shifted and truncated to 8 bits
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return _mm_and_si128(_mm_srli_epi16(s, 2), lowByte);
    };
    for (; x + 16 <= width; x += 16) {
        const __m128i luma = _mm_packus_epi16(narrow(y + x), narrow(y + x + 8));
        const __m128i cb = _mm_packus_epi16(narrow(u + x / 2), _mm_setzero_si128());
        const __m128i cr = _mm_packus_epi16(narrow(v + x / 2), _mm_setzero_si128());
        const __m128i chroma = _mm_unpacklo_epi8(cb, cr);
        store16<Streaming>(out + 2 * x, _mm_unpacklo_epi8(chroma, luma));
        store16<Streaming>(out + 2 * x + 16, _mm_unpackhi_epi8(chroma, luma));
    }
#endif
    for (; x + 2 <= width; x += 2) {
        uint8_t* p = out + 2 * x;
        p[0] = to8(u[x / 2]);
        p[1] = to8(y[x]);
        p[2] = to8(v[x / 2]);
        p[3] = to8(y[x + 1]);
    }
    if (x < width) {
        out[2 * x] = to8(u[x / 2]);
        out[2 * x + 1] = to8(y[x]);
    }
}

template <typename Sample>
const Sample* row(const PicturePlanes& planes, int plane, int index) {
    return reinterpret_cast<const Sample*>(planes.data[plane] + static_cast<ptrdiff_t>(index) * planes.lineSize[plane]);
}

int chromaRows420(int height) { return (height + 1) / 2; }

using RowPacker8 = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int);
using RowPacker10 = void (*)(const uint16_t*, const uint16_t*, const uint16_t*, uint8_t*, int);

bool isAligned16(const uint8_t* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

template <typename Packer>
Packer choose(const uint8_t* out, Packer streaming, Packer plain) {
    return isAligned16(out) ? streaming : plain;
}

// Streaming stores are weakly ordered: fence them before the bitmap is handed on.
void finishStores() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

}  // namespace

void convertYuv420pToPacked422(const PicturePlanes& planes, uint8_t* out) {
    const size_t outStride = static_cast<size_t>(planes.width) * 2;
    for (int r = 0; r < planes.height; ++r) {
        uint8_t* to = out + r * outStride;
        choose<RowPacker8>(to, packRow8<true>, packRow8<false>)(
            row<uint8_t>(planes, 0, r), row<uint8_t>(planes, 1, r / 2), row<uint8_t>(planes, 2, r / 2), to, planes.width);
    }
    finishStores();
}

void convertYuv420pFieldToPacked422(const PicturePlanes& planes, bool topFieldFirst, uint8_t* out) {
    const size_t outStride = static_cast<size_t>(planes.width) * 2;
    const int field = topFieldFirst ? 0 : 1;
    const int rows = planes.height / 2;
    for (int k = 0; k < rows; ++k) {
        const int group = k / 2;
        const int lumaRow = std::min(4 * group + 2 * (k % 2) + field, planes.height - 1);
        const int chromaRow = std::min(2 * group + field, chromaRows420(planes.height) - 1);
        uint8_t* to = out + k * outStride;
        choose<RowPacker8>(to, packRow8<true>, packRow8<false>)(row<uint8_t>(planes, 0, lumaRow),
                                                                row<uint8_t>(planes, 1, chromaRow),
                                                                row<uint8_t>(planes, 2, chromaRow), to, planes.width);
    }
    finishStores();
}

void convertYuv420p10ToPacked422(const PicturePlanes& planes, uint8_t* out) {
    const size_t outStride = static_cast<size_t>(planes.width) * 2;
    for (int r = 0; r < planes.height; ++r) {
        uint8_t* to = out + r * outStride;
        choose<RowPacker10>(to, packRow10<true>, packRow10<false>)(row<uint16_t>(planes, 0, r),
                                                                   row<uint16_t>(planes, 1, r / 2),
                                                                   row<uint16_t>(planes, 2, r / 2), to, planes.width);
    }
    finishStores();
}

BitmapLayout bitmapLayoutOf(PictureConversion conversion) {
    switch (conversion) {
    case PictureConversion::kRgba16From420:
    case PictureConversion::kRgba16From444: return BitmapLayout::kRgba16;
    case PictureConversion::kArgb8From444: return BitmapLayout::kArgb8;
    default: return BitmapLayout::kPacked422;
    }
}

int bitmapRows(PictureConversion conversion, int height) {
    return conversion == PictureConversion::kPacked420Field ? height / 2 : height;
}

size_t bitmapBytes(PictureConversion conversion, int width, int height) {
    static constexpr size_t kBytesPerPixel[] = {2, 8, 4};  // by BitmapLayout
    const size_t perPixel = kBytesPerPixel[static_cast<int>(bitmapLayoutOf(conversion))];
    return static_cast<size_t>(width) * static_cast<size_t>(bitmapRows(conversion, height)) * perPixel;
}

void convertPicture(const PicturePlanes& planes, PictureConversion conversion, bool topFieldFirst, uint8_t* out) {
    switch (conversion) {
    case PictureConversion::kPacked420: return convertYuv420pToPacked422(planes, out);
    case PictureConversion::kPacked420Field: return convertYuv420pFieldToPacked422(planes, topFieldFirst, out);
    case PictureConversion::kPacked420From10: return convertYuv420p10ToPacked422(planes, out);
    case PictureConversion::kRgba16From420: return convertYuv420p10ToRgba16(planes, out);
    case PictureConversion::kRgba16From444: return convertYuv444p10ToRgba16(planes, out);
    case PictureConversion::kArgb8From444: return convertYuv444p10ToArgb8(planes, out);
    }
}
