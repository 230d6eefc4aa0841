/*
 * Turns each packet's first slice header into a picture order count. next() stores in-band
 * parameter sets, parses the slice, seeds the previous-picture state after a restart, then picks
 * one of three count methods by the SPS's type. Type 0 keeps its state from reference pictures
 * only, while types 1 and 2 follow frame_num from picture to picture. Packets must therefore
 * arrive in decoding order with none skipped, or a wrap-around may be missed or misjudged.
 */
#include "engine/hardware_picture_order.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr std::uint8_t kNalTypeMask = 0x1F;
constexpr std::uint8_t kNalTypeNonIdrSlice = 1;
constexpr std::uint8_t kNalTypeIdrSlice = 5;
constexpr std::uint8_t kNalTypeSps = 7;
constexpr std::uint8_t kNalTypePps = 8;

// Reads the first byte, so the unit must not be empty; callers test the size first.
std::uint8_t nalType(const NalUnitSpan& unit) { return unit.data[0] & kNalTypeMask; }

bool isSlice(const NalUnitSpan& unit) {
    return nalType(unit) == kNalTypeNonIdrSlice || nalType(unit) == kNalTypeIdrSlice;
}

bool isParameterSet(const NalUnitSpan& unit) { return nalType(unit) == kNalTypeSps || nalType(unit) == kNalTypePps; }

}  // namespace

void PictureOrderCounter::addParameterSets(const std::vector<NalUnitSpan>& units) {
    for (const NalUnitSpan& unit : units) {
        if (unit.size > 0 && isParameterSet(unit)) sets_.add(unit.data, unit.size);
    }
}

std::optional<PictureOrder> PictureOrderCounter::next(const std::vector<NalUnitSpan>& units) {
    addParameterSets(units);
    // One slice is enough, since the packet is taken as one picture and only its first slice is
    // read.
    const auto slice = std::find_if(units.begin(), units.end(),
                                    [](const NalUnitSpan& unit) { return unit.size > 0 && isSlice(unit); });
    if (slice == units.end()) return std::nullopt;
    const std::optional<SliceHeader> header = sets_.parseSliceHeader(slice->data, slice->size);
    if (!header) return std::nullopt;
    // With the previous values equal to its own, the picture shows no wrap-around and counting
    // starts from a high part and offset of 0. An IDR picture needs no such seeding, as it resets
    // the count itself.
    if (isRestarting_ && !header->isIdr) {
        // What came before the seek is unknown: this picture's own values stand in.
        prevPicOrderCntMsb_ = 0;
        prevPicOrderCntLsb_ = header->picOrderCntLsb;
        prevFrameNumOffset_ = 0;
        prevFrameNum_ = header->frameNum;
    }
    const bool startsRun = header->isIdr || isRestarting_;
    // Cleared only once a header was read, so a packet without a usable slice leaves the restart
    // pending for the next one.
    isRestarting_ = false;
    if (header->sps.picOrderCntType == 0) return PictureOrder{countOfType0(*header), startsRun};
    // Must be worked out before prevFrameNum_ is overwritten, because it compares the two frame
    // numbers.
    const std::int64_t frameNumOffset = frameNumOffsetOf(*header);
    prevFrameNumOffset_ = frameNumOffset;
    prevFrameNum_ = header->frameNum;
    const std::int64_t count = header->sps.picOrderCntType == 1 ? countOfType1(*header, frameNumOffset)
                                                                : countOfType2(*header, frameNumOffset);
    return PictureOrder{count, startsRun};
}

// The count's high part follows the low part's wrap-arounds, judged against
// the previous reference picture.
std::int64_t PictureOrderCounter::countOfType0(const SliceHeader& header) {
    if (header.isIdr) prevPicOrderCntMsb_ = prevPicOrderCntLsb_ = 0;
    const std::int64_t maxLsb = std::int64_t(1) << header.sps.log2MaxPicOrderCntLsb;
    const std::int64_t lsb = header.picOrderCntLsb;
    std::int64_t msb = prevPicOrderCntMsb_;
    // A jump of half the range or more is taken as a wrap. With maxLsb 16, going from 14 to 2 adds
    // 16 and gives 18; going from 1 back to 15 subtracts 16, as the picture belongs before the
    // wrap.
    if (lsb < prevPicOrderCntLsb_ && prevPicOrderCntLsb_ - lsb >= maxLsb / 2) msb += maxLsb;
    else if (lsb > prevPicOrderCntLsb_ && lsb - prevPicOrderCntLsb_ > maxLsb / 2) msb -= maxLsb;
    // Non-reference pictures leave the state alone, so the next picture is still judged against
    // the last reference.
    if (header.nalRefIdc != 0) {
        prevPicOrderCntMsb_ = msb;
        prevPicOrderCntLsb_ = lsb;
    }
    const std::int64_t top = msb + lsb;
    // A frame takes the earlier of its two fields' counts.
    return header.fieldPic ? top : std::min(top, top + header.deltaPicOrderCntBottom);
}

std::int64_t PictureOrderCounter::frameNumOffsetOf(const SliceHeader& header) const {
    if (header.isIdr) return 0;
    const std::int64_t maxFrameNum = std::int64_t(1) << header.sps.log2MaxFrameNum;
    // A smaller frame_num means it wrapped: with 4 bits, 15 followed by 0 adds 16. Equal numbers,
    // as in two fields of one frame, add nothing.
    return prevFrameNum_ > header.frameNum ? prevFrameNumOffset_ + maxFrameNum : prevFrameNumOffset_;
}

// The count expected from the cycle of reference-frame offsets, corrected by the slice's deltas.
std::int64_t PictureOrderCounter::countOfType1(const SliceHeader& header, std::int64_t frameNumOffset) const {
    const SequenceParameterSet& sps = header.sps;
    const auto cycleLength = std::int64_t(sps.offsetForRefFrame.size());
    // An empty cycle forces 0, which also keeps the divisions below from dividing by zero.
    std::int64_t absFrameNum = cycleLength != 0 ? frameNumOffset + header.frameNum : 0;
    if (header.nalRefIdc == 0 && absFrameNum > 0) --absFrameNum;
    std::int64_t expected = 0;
    if (absFrameNum > 0) {
        // With offsets 2 and 4 and absFrameNum 5, two full cycles give 12 and the first offset of
        // the third adds 2, so 14 is expected.
        const std::int64_t cycles = (absFrameNum - 1) / cycleLength;
        const std::int64_t inCycle = (absFrameNum - 1) % cycleLength;
        const auto& offsets = sps.offsetForRefFrame;
        const std::int64_t perCycle = std::accumulate(offsets.begin(), offsets.end(), std::int64_t(0));
        expected = cycles * perCycle + std::accumulate(offsets.begin(), offsets.begin() + inCycle + 1, std::int64_t(0));
    }
    if (header.nalRefIdc == 0) expected += sps.offsetForNonRefPic;
    const std::int64_t top = expected + header.deltaPicOrderCnt[0];
    if (header.fieldPic) return header.bottomField ? top + sps.offsetForTopToBottomField : top;
    return std::min(top, top + sps.offsetForTopToBottomField + header.deltaPicOrderCnt[1]);
}

// Display order is decoding order; non-reference pictures sit just before the reference after them.
std::int64_t PictureOrderCounter::countOfType2(const SliceHeader& header, std::int64_t frameNumOffset) {
    if (header.isIdr) return 0;
    // Doubling leaves an odd slot before each reference: offset 16 and frame_num 3 give 38, or 37
    // for a non-reference picture.
    const std::int64_t doubled = 2 * (frameNumOffset + header.frameNum);
    return header.nalRefIdc == 0 ? doubled - 1 : doubled;
}
