// The conversions against a plain transcription of the layout rules, on
// random planes of awkward sizes, plus the figures the player relies on.
#include "engine/video_conversion.h"
#include "engine/video_conversion_bitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

// A picture with its own planes; chroma of 4:2:0 is half size rounded up.
struct TestPicture {
    std::vector<uint8_t> plane[3];
    // Its data pointers lead into the plane vectors above. A copied TestPicture gets its own
    // vectors but keeps the source's pointers, so a copy must be pointed at its own planes before
    // use.
    PicturePlanes planes;

    // Fills the three planes from one seeded generator, so a failing picture can be made again.
    // maxValue may lie above the nominal sample range, which is how tests feed in corrupt samples.
    TestPicture(int width, int height, int bytesPerSample, bool chromaHalved, uint32_t seed, int maxValue) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> value(0, maxValue);
        for (int p = 0; p < 3; ++p) {
            // Rounding up keeps a chroma sample for the last odd column: width 33 gives 17, and
            // width 1 still gives 1.
            const int w = (p > 0 && chromaHalved) ? (width + 1) / 2 : width;
            const int h = (p > 0 && chromaHalved) ? (height + 1) / 2 : height;
            // Seven spare samples end each row, so a conversion that steps by width instead of
            // lineSize reads the wrong data. Seventeen two-byte samples give 34 + 14 = 48 bytes.
            const int lineSize = w * bytesPerSample + 7 * bytesPerSample;  // padded like a decoder's rows
            plane[p].resize(size_t(lineSize) * h);
            for (size_t i = 0; i < plane[p].size(); i += bytesPerSample) {
                const int v = value(random);
                std::memcpy(&plane[p][i], &v, bytesPerSample);  // little-endian samples
            }
            planes.data[p] = plane[p].data();
            planes.lineSize[p] = lineSize;
        }
        planes.width = width;
        planes.height = height;
    }
};

uint8_t samples8(const TestPicture& t, int p, int x, int y) { return t.planes.data[p][y * t.planes.lineSize[p] + x]; }
int samples16(const TestPicture& t, int p, int x, int y) {
    uint16_t v;
    // lineSize counts bytes, so only x is doubled. memcpy reads the sample without asking for an
    // aligned address.
    std::memcpy(&v, t.planes.data[p] + y * t.planes.lineSize[p] + 2 * x, 2);
    return v;
}

// Reference 2vuy: lumaRow(r) and chromaRow(r) choose the source rows of output row r.
template <typename Sample, typename LumaRow, typename ChromaRow>
std::vector<uint8_t> referencePacked(const TestPicture& t, int rows, Sample s, LumaRow lumaRow, ChromaRow chromaRow) {
    const int w = t.planes.width;
    std::vector<uint8_t> out(size_t(w) * 2 * rows);
    for (int r = 0; r < rows; ++r) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &out[size_t(r) * w * 2 + 2 * x];
            // Even pixels carry Cb and odd ones Cr, both from chroma column x / 2. At width 33 the
            // last pixel, x = 32, takes Cb from column 16 and has no Cr partner.
            p[0] = s(t, x % 2 == 0 ? 1 : 2, x / 2, chromaRow(r));
            p[1] = s(t, 0, x, lumaRow(r));
        }
    }
    return out;
}

int clamp(int v, int high) { return v < 0 ? 0 : (v > high ? high : v); }

struct Differences {
    int dr, dg, db;
};
// The factors are in ten-thousandths and each division truncates towards zero. Green adds both
// products before its one division, since dividing them separately could round differently. With
// cb = 512 and cr = 1023, dr = 7164220 / 10000 = 716, dg = 365 and db = 0.
Differences differences(int cb, int cr) {
    const int r = cr - 512, b = cb - 512;
    return {r * 14020 / 10000, (r * 7143 + b * 3437) / 10000, b * 17700 / 10000};
}

std::vector<uint8_t> referenceRgba16(const TestPicture& t, bool halved) {
    const int w = t.planes.width, h = t.planes.height;
    std::vector<uint8_t> out(size_t(w) * h * 8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // In the halved case a block of two by two pixels shares one chroma sample, with no
            // blending between neighbours.
            const int cx = halved ? x / 2 : x, cy = halved ? y / 2 : y;
            const Differences d = differences(samples16(t, 1, cx, cy), samples16(t, 2, cx, cy));
            const int luma = samples16(t, 0, x, y) - 64;
            // The clamp has to come before the narrowing cast, or large values would wrap. Luma
            // 1023 with dr = 716 gives (959 + 716) * 64 = 107200, which becomes 65535. Alpha is
            // always full.
            const uint16_t px[4] = {uint16_t(clamp((luma + d.dr) * 64, 65535)),
                                    uint16_t(clamp((luma - d.dg) * 64, 65535)),
                                    uint16_t(clamp((luma + d.db) * 64, 65535)), 65535};
            std::memcpy(&out[(size_t(y) * w + x) * 8], px, 8);
        }
    return out;
}

// Follows the same rule as the 16-bit reference, but puts alpha first and divides by 4 instead of
// multiplying by 64. Luma 940 with neutral chroma gives 876 / 4 = 219, so nominal white does not
// reach 255.
std::vector<uint8_t> referenceArgb8(const TestPicture& t) {
    const int w = t.planes.width, h = t.planes.height;
    std::vector<uint8_t> out(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Differences d = differences(samples16(t, 1, x, y), samples16(t, 2, x, y));
            const int luma = samples16(t, 0, x, y) - 64;
            uint8_t* p = &out[(size_t(y) * w + x) * 4];
            p[0] = 255;
            p[1] = uint8_t(clamp((luma + d.dr) / 4, 255));
            p[2] = uint8_t(clamp((luma - d.dg) / 4, 255));
            p[3] = uint8_t(clamp((luma + d.db) / 4, 255));
        }
    return out;
}

std::vector<uint8_t> convert(const TestPicture& t, PictureConversion conversion, bool topFieldFirst = true) {
    // The 0xEE fill makes output bytes that the conversion leaves unwritten show up as
    // differences, unless 0xEE happens to be the expected value.
    std::vector<uint8_t> out(bitmapBytes(conversion, t.planes.width, t.planes.height), 0xEE);
    convertPicture(t.planes, conversion, topFieldFirst, out.data());
    return out;
}

struct Size {
    int width, height;
};
// Odd sizes test the rounded-up chroma, and the small or uneven widths leave pixels over after
// blocks of 16: 34 leaves 2 and 47 leaves 15.
const Size kSizes[] = {{2, 2}, {16, 4}, {34, 6}, {640, 360}, {33, 7}, {1, 1}, {47, 5}};

TEST(VideoConversion, FullHdPictureGivesPacked422InCbYCrYOrder) {
    TestPicture t(1920, 1080, 1, true, 1, 255);
    const std::vector<uint8_t> out = convert(t, PictureConversion::kPacked420);
    ASSERT_EQ(out.size(), 4147200u);
    EXPECT_EQ(out[0], samples8(t, 1, 0, 0));
    EXPECT_EQ(out[1], samples8(t, 0, 0, 0));
    EXPECT_EQ(out[2], samples8(t, 2, 0, 0));
    EXPECT_EQ(out[3], samples8(t, 0, 1, 0));
}

TEST(VideoConversion, Packed422MatchesTheRuleAtEverySize) {
    for (const Size s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        TestPicture t(s.width, s.height, 1, true, 2, 255);
        const auto expected =
            referencePacked(t, s.height, samples8, [](int r) { return r; }, [](int r) { return r / 2; });
        EXPECT_EQ(convert(t, PictureConversion::kPacked420), expected);
    }
}

TEST(VideoConversion, InterlacedFieldHalvesTheRowsFromTheFirstField) {
    for (const bool topFirst : {true, false}) {
        SCOPED_TRACE(topFirst);
        TestPicture t(1920, 1080, 1, true, 3, 255);
        const int f = topFirst ? 0 : 1;
        const auto out = convert(t, PictureConversion::kPacked420Field, topFirst);
        ASSERT_EQ(out.size(), 1920u * 540 * 2);
        const auto expected = referencePacked(
            t, 540, samples8, [f](int k) { return 4 * (k / 2) + 2 * (k % 2) + f; },
            [f](int k) { return 2 * (k / 2) + f; });
        EXPECT_EQ(out, expected);
    }
}

TEST(VideoConversion, TenBitToPacked422KeepsTheLowByteOfTheShiftedSample) {
    for (const Size s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        TestPicture t(s.width, s.height, 2, true, 4, 4095);  // out-of-range samples too
        const auto shifted = [](const TestPicture& p, int plane, int x, int y) {
            // The cast wraps rather than saturates: 1023 becomes 255, but 1024 shifts to 256 and
            // becomes 0.
            return uint8_t(samples16(p, plane, x, y) >> 2);
        };
        EXPECT_EQ(convert(t, PictureConversion::kPacked420From10),
                  referencePacked(t, s.height, shifted, [](int r) { return r; }, [](int r) { return r / 2; }));
    }
}

TEST(VideoConversion, TenBitTriples) {
    const Rgb16 black = rgb16From10bit(64, 512, 512);
    EXPECT_EQ(black.r, 0);
    EXPECT_EQ(black.g, 0);
    EXPECT_EQ(black.b, 0);
    const Rgb16 white = rgb16From10bit(940, 512, 512);
    // (940 - 64) * 64 = 56064, so nominal white stays below 65535 and leaves room for brighter
    // samples.
    EXPECT_EQ(white.r, 56064);
    EXPECT_EQ(white.g, 56064);
    EXPECT_EQ(white.b, 56064);
}

TEST(VideoConversion, TenBitRgbConversionsMatchTheRule) {
    for (const Size s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        TestPicture p420(s.width, s.height, 2, true, 5, 1023);
        EXPECT_EQ(convert(p420, PictureConversion::kRgba16From420), referenceRgba16(p420, true));
        TestPicture p444(s.width, s.height, 2, false, 6, 1023);
        EXPECT_EQ(convert(p444, PictureConversion::kRgba16From444), referenceRgba16(p444, false));
        EXPECT_EQ(convert(p444, PictureConversion::kArgb8From444), referenceArgb8(p444));
    }
}

// Every (Cb, Cr) pair of 10 bits, each with a different luma, through the
// vector path: its divisions are evaluated in floating point.
TEST(VideoConversion, EveryChromaPairConvertsByTheIntegerRule) {
    // One pixel for each pair, with Cb as the column and Cr as the row. The 4:2:0 picture needs
    // twice the width and height for its chroma planes to reach the same 1024 by 1024.
    TestPicture p444(1024, 1024, 2, false, 7, 1023);
    TestPicture p420(2048, 2048, 2, true, 8, 1023);
    for (TestPicture* t : {&p444, &p420}) {
        for (int cr = 0; cr < 1024; ++cr)
            for (int cb = 0; cb < 1024; ++cb) {
                // The row offset is added while the pointer still counts bytes, because lineSize
                // is in bytes; only then is it cast to samples. Luma keeps its random values.
                uint16_t* cbRow = reinterpret_cast<uint16_t*>(t->plane[1].data() + cr * t->planes.lineSize[1]);
                uint16_t* crRow = reinterpret_cast<uint16_t*>(t->plane[2].data() + cr * t->planes.lineSize[2]);
                cbRow[cb] = uint16_t(cb);
                crRow[cb] = uint16_t(cr);
            }
    }
    EXPECT_EQ(convert(p444, PictureConversion::kRgba16From444), referenceRgba16(p444, false));
    EXPECT_EQ(convert(p444, PictureConversion::kArgb8From444), referenceArgb8(p444));
    EXPECT_EQ(convert(p420, PictureConversion::kRgba16From420), referenceRgba16(p420, true));
}

// Corrupt samples beyond 10 bits read as 1023 instead of wrapping the arithmetic.
TEST(VideoConversion, SamplesBeyondTenBitsReadAsTheLargest) {
    for (const Size s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        TestPicture wild(s.width, s.height, 2, false, 9, 65535);
        TestPicture capped = wild;
        for (int p = 0; p < 3; ++p) {
            // Without this the copy would still read the uncapped planes of wild, and the
            // reference would not show the capped result.
            capped.planes.data[p] = capped.plane[p].data();
            for (size_t i = 0; i + 1 < capped.plane[p].size(); i += 2) {
                uint16_t v;
                std::memcpy(&v, &capped.plane[p][i], 2);
                v = std::min<uint16_t>(v, 1023);
                std::memcpy(&capped.plane[p][i], &v, 2);
            }
        }
        // The conversion gets the raw samples and the reference the capped ones, so they agree
        // only if the conversion does the capping itself.
        EXPECT_EQ(convert(wild, PictureConversion::kRgba16From444), referenceRgba16(capped, false));
        EXPECT_EQ(convert(wild, PictureConversion::kArgb8From444), referenceArgb8(capped));
    }
}

// Rounding down instead would give -2 and a red of 98 * 64 = 6272 rather than 6336.
TEST(VideoConversion, NegativeDifferencesTruncateTowardsZero) {
    // cr = -1: dr = -14020 / 10000 = -1 (not -2), so R = (y' - 1) * 64.
    const Rgb16 c = rgb16From10bit(164, 512, 511);
    EXPECT_EQ(c.r, (100 - 1) * 64);
}

// A bitmap comes back only once nobody else holds it, and only for its size;
// a few released ones are kept, the rest given back.
TEST(BitmapRecycler, ReusesOnlyReleasedBitmapsOfTheSameSize) {
    BitmapRecycler recycler;
    SharedBytes held = recycler.bitmapOf(64);
    // Addresses are kept to tell bitmaps apart. After a release they are only compared, never read
    // through.
    const uint8_t* heldBytes = held->data();
    SharedBytes second = recycler.bitmapOf(64);
    EXPECT_NE(second->data(), heldBytes);  // still held: not reused
    const uint8_t* released = second->data();
    second.reset();
    // The temporary bitmap is let go at the end of this statement, and the spare of 64 bytes must
    // survive the request, as the next one expects it back.
    EXPECT_NE(recycler.bitmapOf(128)->data(), released);  // another size
    SharedBytes again = recycler.bitmapOf(64);
    EXPECT_EQ(again->data(), released);
    EXPECT_EQ(again->size(), 64u);

    // Weak pointers watch the bitmaps without counting as holders, so they do not keep them from
    // being released.
    std::vector<std::weak_ptr<ByteBlock>> letGo;
    {
        std::vector<SharedBytes> many;
        // All six are held at once, so none can be reused for another and six separate bitmaps
        // exist.
        for (int i = 0; i < 6; ++i) many.push_back(recycler.bitmapOf(32));
        for (const SharedBytes& b : many) letGo.push_back(b);
    }
    recycler.bitmapOf(16);  // releases all six: two stay as spares
    int alive = 0;
    for (const auto& b : letGo) alive += b.expired() ? 0 : 1;
    EXPECT_EQ(alive, 2);
}

TEST(VideoConversion, BitmapSizesByLayout) {
    EXPECT_EQ(bitmapBytes(PictureConversion::kRgba16From420, 1920, 1080), 1920u * 1080 * 8);
    EXPECT_EQ(bitmapBytes(PictureConversion::kPacked420From10, 1920, 1080), 1920u * 1080 * 2);
    EXPECT_EQ(bitmapBytes(PictureConversion::kArgb8From444, 1920, 1080), 1920u * 1080 * 4);
    // Two bytes per pixel over half the rows: 1920 * 2 * 540 equals 1920 * 1080.
    EXPECT_EQ(bitmapBytes(PictureConversion::kPacked420Field, 1920, 1080), 1920u * 1080);
}

}  // namespace
