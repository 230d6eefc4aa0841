// Pixel conversions of the software pixel thread: a decoded picture's planes
// become one packed bitmap that the presentation uploads as a texture.
//
// Every conversion is a single pass with integer arithmetic over the planes,
// writes into a bitmap the caller allocated (bitmapBytes) and allocates
// nothing itself. The layouts:
//   kPacked422   per pair of pixels the bytes Cb, Y0, Cr, Y1 ('2vuy' order)
//   kRgba16      R, G, B, A as native-endian 16-bit values, A = 65535
//   kArgb8       the bytes A, R, G, B, A = 255
// Odd sizes: the last column of an odd width gets Cb and Y of the last pixel,
// the last row of an odd height is converted with its own luma row and the
// chroma row below the last pair, so every byte of a bitmap is defined.
//
// Thread: pure functions, any thread.
#pragma once

#include <cstddef>
#include <cstdint>

// What a picture becomes; the engine picks one from its pixel format mode.
enum class PictureConversion {
    kPacked420,        // 8-bit 4:2:0 to packed 4:2:2
    kPacked420Field,   // 8-bit 4:2:0, the first field only (height / 2 rows)
    kPacked420From10,  // 10-bit 4:2:0 to packed 4:2:2, each sample shifted right by 2
    kRgba16From420,    // 10-bit 4:2:0 to RGBA 16 bits
    kRgba16From444,    // 10-bit 4:4:4 to RGBA 16 bits
    kArgb8From444,     // 10-bit 4:4:4 to ARGB 8 bits
};

enum class BitmapLayout { kPacked422, kRgba16, kArgb8 };

// Three planes of a decoded picture (FFmpeg's data[0..2] and linesize[0..2]).
struct PicturePlanes {
    const uint8_t* data[3] = {nullptr, nullptr, nullptr};
    int lineSize[3] = {0, 0, 0};
    int width = 0;
    int height = 0;
};

BitmapLayout bitmapLayoutOf(PictureConversion conversion);
// Rows the bitmap of a picture of that height holds.
int bitmapRows(PictureConversion conversion, int height);
size_t bitmapBytes(PictureConversion conversion, int width, int height);

// Converts into out, which holds bitmapBytes(...) bytes.
void convertPicture(const PicturePlanes& planes, PictureConversion conversion, bool topFieldFirst, uint8_t* out);

// The individual conversions.
void convertYuv420pToPacked422(const PicturePlanes& planes, uint8_t* out);
void convertYuv420pFieldToPacked422(const PicturePlanes& planes, bool topFieldFirst, uint8_t* out);
void convertYuv420p10ToPacked422(const PicturePlanes& planes, uint8_t* out);
void convertYuv420p10ToRgba16(const PicturePlanes& planes, uint8_t* out);
void convertYuv444p10ToRgba16(const PicturePlanes& planes, uint8_t* out);
void convertYuv444p10ToArgb8(const PicturePlanes& planes, uint8_t* out);

// One 10-bit sample triple as the RGB conversions compute it (exposed for tests).
struct Rgb16 {
    uint16_t r, g, b;
};
Rgb16 rgb16From10bit(int y, int cb, int cr);
