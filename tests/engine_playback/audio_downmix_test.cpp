// The stereo downmix table, for the interleaved and the planar reads.
#include "engine/audio_downmix.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct DownmixCase {
    int channels;
    bool quad;
    std::vector<int> left, right;  // source channels summed, each divided by their count
    int divisor;
};

// Four channels appear twice, so the count alone does not pick a row; quad does. From six channels
// up, index 3 is in neither list and must not reach the output.
const DownmixCase kCases[] = {
    {3, false, {2, 0}, {2, 1}, 2},
    {4, true, {2, 0}, {3, 1}, 2},
    {4, false, {0, 2, 3}, {1, 2, 3}, 3},
    {5, false, {0, 3, 2}, {1, 4, 2}, 3},
    {6, false, {0, 4, 2}, {1, 5, 2}, 3},
    {7, false, {0, 5, 2, 4}, {1, 6, 2, 4}, 4},
    {8, false, {0, 6, 4, 2}, {1, 7, 5, 2}, 4},
};

// Distinct odd samples, so a wrong channel or a division of the sum shows.
template <typename T>
std::vector<T> frameOf(int channels, T scale) {
    std::vector<T> frame;
    // The largest sample, at k = 7, is 108 * scale: -32508 for the 16-bit scale of -301, which
    // still fits.
    for (int k = 0; k < channels; ++k) frame.push_back(T((2 * k + 1) * 7 + 3) * scale);
    return frame;
}

template <typename T>
T expected(const std::vector<int>& terms, const std::vector<T>& frame, int divisor) {
    T sum = 0;
    // Integer terms truncate one by one. Six channels, left, 16 bits: -3010, -19866 and -11438
    // over 3 give -1003 - 6622 - 3812 = -11437, while dividing the sum would give -11438.
    for (int k : terms) sum = T(sum + frame[k] / T(divisor));
    return sum;
}

TEST(AudioDownmix, TableForEveryChannelCountAndType) {
    for (const DownmixCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, quad " << c.quad);
        const DownmixSource source{c.channels, c.quad};
        const auto f16 = frameOf<int16_t>(c.channels, -301);
        const auto f32 = frameOf<int32_t>(c.channels, 1000003);
        const auto ff = frameOf<float>(c.channels, 0.0123f);
        std::vector<const int16_t*> p16;
        std::vector<const int32_t*> p32;
        std::vector<const float*> pf;
        for (int k = 0; k < c.channels; ++k) {
            // Each plane is one sample of the interleaved frame, so the planar calls read frame 0
            // and share the expected values.
            p16.push_back(&f16[k]);
            p32.push_back(&f32[k]);
            pf.push_back(&ff[k]);
        }
        for (int out = 0; out < 2; ++out) {
            const auto& terms = out == 0 ? c.left : c.right;
            EXPECT_EQ(compute16ValueOfChannel(out, f16.data(), source), expected(terms, f16, c.divisor));
            EXPECT_EQ(compute32ValueOfChannel(out, f32.data(), source), expected(terms, f32, c.divisor));
            EXPECT_FLOAT_EQ(computeFloatValueOfChannel(out, ff.data(), source), expected(terms, ff, c.divisor));
            EXPECT_EQ(computePlanar16ValueOfChannel(out, p16.data(), 0, source), expected(terms, f16, c.divisor));
            EXPECT_EQ(computePlanar32ValueOfChannel(out, p32.data(), 0, source), expected(terms, f32, c.divisor));
            EXPECT_FLOAT_EQ(computePlanarFloatValueOfChannel(out, pf.data(), 0, source),
                            expected(terms, ff, c.divisor));
        }
    }
}

TEST(AudioDownmix, EachTermIsDividedBeforeSumming) {
    // 5.1: left = FL/3 + SL/3 + FC/3; 1/3 + 1/3 + 1/3 is 0 with truncation, not 1.
    const int16_t frame[6] = {1, 0, 1, 30000, 1, 0};
    // The 30000 at index 3 is in no term; counted, it would add 10000.
    EXPECT_EQ(compute16ValueOfChannel(0, frame, {6, false}), 0);
    // Full-scale channels stay inside 16 bits instead of wrapping.
    const int16_t loud[6] = {32767, 32767, 32767, 32767, 32767, 32767};
    // 32767 / 3 is 10922, so the result is 32766; the undivided sum, 98301, would not fit.
    EXPECT_EQ(compute16ValueOfChannel(1, loud, {6, false}), 3 * (32767 / 3));
}

TEST(AudioDownmix, PlanarReadsTheFrameIndex) {
    const float fl[3] = {0, 0, 0.9f}, fr[3] = {0, 0, 0.3f}, fc[3] = {0, 0, 0.6f}, lfe[3] = {1, 1, 1},
                sl[3] = {0, 0, 0.3f}, sr[3] = {0, 0, 0};
    // Only frame 2 holds sound outside lfe, so a read at the wrong index changes the result.
    const float* planes[6] = {fl, fr, fc, lfe, sl, sr};
    EXPECT_FLOAT_EQ(computePlanarFloatValueOfChannel(0, planes, 2, {6, false}), 0.9f / 3 + 0.3f / 3 + 0.6f / 3);
    // lfe is 1 in frame 0 as well, so zero also shows that its plane is left out.
    EXPECT_FLOAT_EQ(computePlanarFloatValueOfChannel(1, planes, 0, {6, false}), 0.0f);
}

}  // namespace
