// Just enough of H.264's parameter sets and slice headers to number pictures
// in display order: the fields a slice header needs to be read up to its
// picture order count, and the picture order count's own fields. A slice
// header is read with the PPS it names and that PPS's SPS, so the store keeps
// every set by its id, later sets (in-band repeats, changes) replacing earlier
// ones. Anything malformed or out of range reads as absent, never as a guess.
//
// Thread: a ParameterSets belongs to one thread (the pixel thread).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct SequenceParameterSet {
    int id = 0;
    bool separateColourPlane = false;
    int log2MaxFrameNum = 4;
    int picOrderCntType = 0;
    int log2MaxPicOrderCntLsb = 4;         // type 0
    bool deltaPicOrderAlwaysZero = false;  // type 1, and its offsets
    int offsetForNonRefPic = 0;
    int offsetForTopToBottomField = 0;
    std::vector<int> offsetForRefFrame;
    bool frameMbsOnly = true;
};

struct PictureParameterSet {
    int id = 0;
    int spsId = 0;
    bool bottomFieldPicOrderInFramePresent = false;
};

// A slice header up to its picture order count fields, with the SPS it uses.
struct SliceHeader {
    SequenceParameterSet sps;
    int nalRefIdc = 0;
    bool isIdr = false;
    int frameNum = 0;
    bool fieldPic = false;
    bool bottomField = false;
    int picOrderCntLsb = 0;                   // type 0
    int deltaPicOrderCntBottom = 0;           // type 0
    std::array<int, 2> deltaPicOrderCnt{};    // type 1
};

// The unit without its emulation prevention bytes (00 00 03 -> 00 00), at
// most `limit` bytes of it.
std::vector<std::uint8_t> rbspOfNalUnit(const std::uint8_t* unit, std::size_t size, std::size_t limit);

// NAL units whose header byte is included (unit[0] is the NAL header).
std::optional<SequenceParameterSet> parseSequenceParameterSet(const std::uint8_t* unit, std::size_t size);
std::optional<PictureParameterSet> parsePictureParameterSet(const std::uint8_t* unit, std::size_t size);

class ParameterSets {
public:
    // Keeps an SPS or PPS unit; false for any other unit or a malformed set.
    bool add(const std::uint8_t* unit, std::size_t size);
    // The header of a slice unit (types 1 and 5) whose parameter sets are known.
    std::optional<SliceHeader> parseSliceHeader(const std::uint8_t* unit, std::size_t size) const;

private:
    static constexpr int kMaxSps = 32;   // seq_parameter_set_id is 0 to 31
    static constexpr int kMaxPps = 256;  // pic_parameter_set_id is 0 to 255
    std::array<std::optional<SequenceParameterSet>, kMaxSps> sps_;
    std::array<std::optional<PictureParameterSet>, kMaxPps> pps_;
};
