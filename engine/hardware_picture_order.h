// The picture order count of each picture of an H.264 stream, worked out in
// decoding order from the slice headers as the standard's decoding process
// does (clause 8.2.1, all three types). It is the display order the encoder
// chose, so it orders pictures exactly where neither the container's time
// stamps nor a picture's reference flag can: referenced B pictures (x264's
// default B-pyramid) read as reference pictures, yet are shown before the
// reference picture decoded ahead of them.
//
// Counts are comparable within one run: a run starts at an IDR picture and
// at the first picture after a restart (a seek), and every picture of the
// runs before is shown before it. A memory management operation that resets
// the count (operation 5, rare outside broadcast streams) is not seen: it
// sits behind parts of the slice header this reader does not parse.
//
// Thread: one counter belongs to the thread that submits frames in decoding
// order (the pixel thread; main while the pixel thread is stopped).
#pragma once

#include "engine/avc_configuration.h"
#include "engine/hardware_parameter_sets.h"

#include <cstdint>
#include <optional>
#include <vector>

struct PictureOrder {
    std::int64_t count = 0;
    bool startsRun = false;  // every picture before it is shown first
};

class PictureOrderCounter {
public:
    // Takes the SPS and PPS units among `units` (a record's, or a packet's in-band ones).
    void addParameterSets(const std::vector<NalUnitSpan>& units);
    // The next picture in decoding order: one packet's NAL units, in-band
    // parameter sets taken first. Absent when the packet has no slice or its
    // parameter sets are unknown.
    std::optional<PictureOrder> next(const std::vector<NalUnitSpan>& units);
    // Decoding starts over at the next packet (a seek); the parameter sets stay.
    void restart() { isRestarting_ = true; }

private:
    std::int64_t countOfType0(const SliceHeader& header);
    std::int64_t frameNumOffsetOf(const SliceHeader& header) const;
    std::int64_t countOfType1(const SliceHeader& header, std::int64_t frameNumOffset) const;
    static std::int64_t countOfType2(const SliceHeader& header, std::int64_t frameNumOffset);

    ParameterSets sets_;
    // The previous reference picture's (type 0) and the previous picture's (types 1 and 2) values.
    std::int64_t prevPicOrderCntMsb_ = 0;
    std::int64_t prevPicOrderCntLsb_ = 0;
    std::int64_t prevFrameNumOffset_ = 0;
    std::int64_t prevFrameNum_ = 0;
    bool isRestarting_ = true;
};
