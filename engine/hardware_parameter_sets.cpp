/*
 * Strips the escape bytes from a NAL unit, reads its leading fields bit by bit and keeps parameter
 * sets by id, so that a slice header can be decoded as far as its picture order count. The parsers
 * go through rbspOfNalUnit into a BitReader, whose failure flag stays set, so they read straight
 * on and check it before results are used. Fields carry no markers: even unwanted ones must be
 * read to reach the next. A slice's PPS and that PPS's SPS must be added before parseSliceHeader
 * can succeed, since the SPS fixes field widths and which fields are present.
 */
#include "engine/hardware_parameter_sets.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kNalTypeMask = 0x1F;
constexpr std::uint8_t kNalTypeNonIdrSlice = 1;
constexpr std::uint8_t kNalTypeIdrSlice = 5;
constexpr std::uint8_t kNalTypeSps = 7;
constexpr std::uint8_t kNalTypePps = 8;
// The header byte holds the unit type in its low five bits and nal_ref_idc in the two above: 0x65
// gives type 5 and nal_ref_idc 3.
constexpr int kNalRefIdcShift = 5;

// Bytes of a unit read at most: an SPS with every scaling list fits ...
constexpr std::size_t kParameterSetBytes = 4096;
// ... and a slice header up to its picture order count needs far fewer.
constexpr std::size_t kSliceHeaderBytes = 64;

// Bounds of the syntax elements read (values outside mean a damaged set).
constexpr std::uint32_t kMaxChromaFormatIdc = 3;
constexpr std::uint32_t kMaxBitDepthMinus8 = 6;
constexpr std::uint32_t kMaxLog2Minus4 = 12;  // log2_max_frame_num and log2_max_pic_order_cnt_lsb
constexpr std::uint32_t kMaxPicOrderCntType = 2;
constexpr std::uint32_t kMaxRefFramesInCycle = 255;
constexpr std::uint32_t kMaxSliceType = 9;
// With 31 leading zeros the largest code is 2^32 - 2, which still fits in 32 bits; one more zero
// could overflow.
constexpr int kMaxUeLeadingZeros = 31;

constexpr int kChromaFormat444 = 3;
constexpr int kScalingListsBelow444 = 8;
constexpr int kScalingLists444 = 12;
constexpr int kFirst8x8ScalingList = 6;  // lists 0 to 5 are 4x4 (16 entries), the rest 8x8 (64)

// profile_idc values whose SPS carries chroma format, bit depths and scaling lists.
bool hasChromaFormatFields(std::uint32_t profileIdc) {
    // These profiles put extra fields between the SPS id and log2_max_frame_num. A profile wrongly
    // listed or left out would shift every later field of its SPS.
    constexpr std::uint32_t kProfiles[] = {100, 110, 122, 244, 44, 83, 86, 118, 128, 138, 139, 134, 135};
    return std::find(std::begin(kProfiles), std::end(kProfiles), profileIdc) != std::end(kProfiles);
}

// Exp-Golomb and fixed-width reading of an RBSP; reading past the end
// marks the reader as failed and gives zeros.
class BitReader {
public:
    explicit BitReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    bool ok() const { return !failed_; }

    bool bit() { return bits(1) != 0; }

    // Takes the most significant bit first: at position 10 it reads byte 1, shifted right by 5.
    // The end is checked before each bit, so a read that runs out drops the bits it had gathered
    // and returns 0.
    std::uint32_t bits(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            if (position_ >= bytes_.size() * 8) {
                failed_ = true;
                return 0;
            }
            const std::uint8_t byte = bytes_[position_ / 8];
            value = value << 1 | ((byte >> (7 - position_ % 8)) & 1u);
            ++position_;
        }
        return value;
    }

    // Counts the zeros before the first 1 bit, then reads that many more bits: 00101 has two zeros
    // and the suffix 01, giving 4 - 1 + 1 = 4. The failure check in the loop matters because bit()
    // also answers false at the end of the data.
    std::uint32_t ue() {
        int zeros = 0;
        while (!bit()) {
            if (failed_ || ++zeros > kMaxUeLeadingZeros) {
                failed_ = true;
                return 0;
            }
        }
        return std::uint32_t((std::uint64_t(1) << zeros) - 1 + bits(zeros));
    }

    // Maps codes 0, 1, 2, 3, 4 to 0, 1, -1, 2, -2. The sum is done in 64 bits, and the largest
    // code gives a magnitude of 2^31 - 1, which fits the result.
    std::int32_t se() {
        const std::uint32_t code = ue();
        const auto magnitude = std::int32_t((std::uint64_t(code) + 1) / 2);
        return code % 2 == 1 ? magnitude : -magnitude;
    }

    // ue() that must not exceed `max`; a larger value fails the reader.
    std::uint32_t ueAtMost(std::uint32_t max) {
        // The oversized value is still returned, so callers must check ok() before using it as an
        // index.
        const std::uint32_t value = ue();
        if (value > max) failed_ = true;
        return value;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
    // Never cleared, so one check after a series of reads covers them all.
    bool failed_ = false;
};

// The reader after the unit's header byte.
BitReader readerAfterHeader(const std::uint8_t* unit, std::size_t size, std::size_t limit) {
    // The limit counts the header byte too, which is erased only after unescaping.
    std::vector<std::uint8_t> rbsp = rbspOfNalUnit(unit, size, limit);
    if (!rbsp.empty()) rbsp.erase(rbsp.begin());
    return BitReader(std::move(rbsp));
}

// Decodes the deltas only to find where the list ends. Once nextScale becomes 0 the remaining
// entries repeat lastScale and take no bits, so the loop runs on without reading.
void skipScalingList(BitReader& reader, int entries) {
    constexpr int kScaleModulo = 256;
    int lastScale = 8, nextScale = 8;
    for (int j = 0; j < entries && reader.ok(); ++j) {
        // delta_scale is -128 to 127 in a sound stream; any value wraps like one.
        if (nextScale != 0) nextScale = int(((lastScale + std::int64_t(reader.se())) % kScaleModulo + kScaleModulo) %
                                            kScaleModulo);
        if (nextScale != 0) lastScale = nextScale;
    }
}

void skipChromaFormatFields(BitReader& reader, SequenceParameterSet& sps) {
    // These fields are passed over, except separateColourPlane, which later decides whether a
    // slice header carries colour_plane_id.
    const std::uint32_t chromaFormat = reader.ueAtMost(kMaxChromaFormatIdc);
    if (int(chromaFormat) == kChromaFormat444) sps.separateColourPlane = reader.bit();
    reader.ueAtMost(kMaxBitDepthMinus8);
    reader.ueAtMost(kMaxBitDepthMinus8);
    reader.bit();  // qpprime_y_zero_transform_bypass_flag
    if (!reader.bit()) return;
    const int lists = int(chromaFormat) == kChromaFormat444 ? kScalingLists444 : kScalingListsBelow444;
    for (int i = 0; i < lists && reader.ok(); ++i) {
        // Each list starts with its own presence flag; an absent list takes no further bits.
        if (reader.bit()) skipScalingList(reader, i < kFirst8x8ScalingList ? 16 : 64);
    }
}

void readPicOrderCntFields(BitReader& reader, SequenceParameterSet& sps) {
    sps.picOrderCntType = int(reader.ueAtMost(kMaxPicOrderCntType));
    if (sps.picOrderCntType == 0) {
        // The stored value is 4 less than the width, so 0 to 12 means 4 to 16 bits.
        sps.log2MaxPicOrderCntLsb = int(reader.ueAtMost(kMaxLog2Minus4)) + 4;
    } else if (sps.picOrderCntType == 1) {
        sps.deltaPicOrderAlwaysZero = reader.bit();
        sps.offsetForNonRefPic = reader.se();
        sps.offsetForTopToBottomField = reader.se();
        const std::uint32_t cycle = reader.ueAtMost(kMaxRefFramesInCycle);
        // The ok() test also stops the loop when the cycle length itself was out of range.
        for (std::uint32_t i = 0; i < cycle && reader.ok(); ++i) sps.offsetForRefFrame.push_back(reader.se());
    }
}

}  // namespace

// Drops a 3 that follows two zeros: 00 00 03 01 becomes 00 00 01. The limit applies to bytes
// written, not bytes read.
std::vector<std::uint8_t> rbspOfNalUnit(const std::uint8_t* unit, std::size_t size, std::size_t limit) {
    std::vector<std::uint8_t> rbsp;
    rbsp.reserve(std::min(size, limit));
    int zeros = 0;
    for (std::size_t i = 0; i < size && rbsp.size() < limit; ++i) {
        if (zeros >= 2 && unit[i] == 3) {
            // Counting starts afresh after a dropped byte, so the next 3 is dropped only after two
            // new zeros.
            zeros = 0;
            continue;
        }
        zeros = unit[i] == 0 ? zeros + 1 : 0;
        rbsp.push_back(unit[i]);
    }
    return rbsp;
}

std::optional<SequenceParameterSet> parseSequenceParameterSet(const std::uint8_t* unit, std::size_t size) {
    if (!unit || size < 2 || (unit[0] & kNalTypeMask) != kNalTypeSps) return std::nullopt;
    BitReader reader = readerAfterHeader(unit, size, kParameterSetBytes);
    SequenceParameterSet sps;
    const std::uint32_t profileIdc = reader.bits(8);
    reader.bits(16);  // constraint flags and level_idc
    sps.id = int(reader.ueAtMost(31));
    if (hasChromaFormatFields(profileIdc)) skipChromaFormatFields(reader, sps);
    sps.log2MaxFrameNum = int(reader.ueAtMost(kMaxLog2Minus4)) + 4;
    readPicOrderCntFields(reader, sps);
    reader.ue();   // max_num_ref_frames
    reader.bit();  // gaps_in_frame_num_value_allowed_flag
    reader.ue();   // pic_width_in_mbs_minus1
    reader.ue();   // pic_height_in_map_units_minus1
    // The last field needed; what follows it in the SPS is left unread.
    sps.frameMbsOnly = reader.bit();
    if (!reader.ok()) return std::nullopt;
    return sps;
}

std::optional<PictureParameterSet> parsePictureParameterSet(const std::uint8_t* unit, std::size_t size) {
    if (!unit || size < 2 || (unit[0] & kNalTypeMask) != kNalTypePps) return std::nullopt;
    // The four fields wanted open the PPS, so the short slice header limit is enough here too.
    BitReader reader = readerAfterHeader(unit, size, kSliceHeaderBytes);
    PictureParameterSet pps;
    pps.id = int(reader.ueAtMost(255));
    pps.spsId = int(reader.ueAtMost(31));
    reader.bit();  // entropy_coding_mode_flag
    pps.bottomFieldPicOrderInFramePresent = reader.bit();
    if (!reader.ok()) return std::nullopt;
    return pps;
}

// Each parser checks the unit type, so at most one accepts the unit. Ids are range-checked before
// they index the arrays, and a malformed set leaves the earlier one with its id in place. A PPS is
// kept even if its SPS has not arrived, because the two are joined only when a slice is read.
bool ParameterSets::add(const std::uint8_t* unit, std::size_t size) {
    if (const auto sps = parseSequenceParameterSet(unit, size)) {
        sps_[std::size_t(sps->id)] = sps;
        return true;
    }
    if (const auto pps = parsePictureParameterSet(unit, size)) {
        pps_[std::size_t(pps->id)] = pps;
        return true;
    }
    return false;
}

std::optional<SliceHeader> ParameterSets::parseSliceHeader(const std::uint8_t* unit, std::size_t size) const {
    if (!unit || size < 2) return std::nullopt;
    const std::uint8_t type = unit[0] & kNalTypeMask;
    if (type != kNalTypeNonIdrSlice && type != kNalTypeIdrSlice) return std::nullopt;
    BitReader reader = readerAfterHeader(unit, size, kSliceHeaderBytes);
    reader.ue();  // first_mb_in_slice
    reader.ueAtMost(kMaxSliceType);
    const std::uint32_t ppsId = reader.ueAtMost(kMaxPps - 1);
    // ok() comes first because an out-of-range ppsId would index past the array.
    if (!reader.ok() || !pps_[ppsId] || !sps_[std::size_t(pps_[ppsId]->spsId)]) return std::nullopt;
    const PictureParameterSet& pps = *pps_[ppsId];
    SliceHeader header;
    // The header takes its own copy, so a later add() that replaces this SPS does not change it.
    header.sps = *sps_[std::size_t(pps.spsId)];
    const SequenceParameterSet& sps = header.sps;
    header.nalRefIdc = unit[0] >> kNalRefIdcShift & 3;
    header.isIdr = type == kNalTypeIdrSlice;
    // Present only with separate colour planes; leaving these two bits unread would shift
    // frame_num.
    if (sps.separateColourPlane) reader.bits(2);  // colour_plane_id
    header.frameNum = int(reader.bits(sps.log2MaxFrameNum));
    if (!sps.frameMbsOnly) {
        header.fieldPic = reader.bit();
        if (header.fieldPic) header.bottomField = reader.bit();
    }
    if (header.isIdr) reader.ue();  // idr_pic_id
    // Only a frame carries a second, bottom-field delta, as a field picture has a single count.
    const bool hasBottomDelta = pps.bottomFieldPicOrderInFramePresent && !header.fieldPic;
    if (sps.picOrderCntType == 0) {
        header.picOrderCntLsb = int(reader.bits(sps.log2MaxPicOrderCntLsb));
        if (hasBottomDelta) header.deltaPicOrderCntBottom = reader.se();
    } else if (sps.picOrderCntType == 1 && !sps.deltaPicOrderAlwaysZero) {
        header.deltaPicOrderCnt[0] = reader.se();
        if (hasBottomDelta) header.deltaPicOrderCnt[1] = reader.se();
    }
    if (!reader.ok()) return std::nullopt;
    return header;
}
