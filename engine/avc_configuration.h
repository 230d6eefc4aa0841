// The two forms of H.264 data the engine meets and the one the hardware
// decoder takes. Containers such as MP4 and Matroska carry an
// AVCDecoderConfigurationRecord (ISO/IEC 14496-15) and length-prefixed
// packets; MPEG-TS, AVI and raw streams carry start-code (Annex B) parameter
// sets and packets. The decoder takes a record and length-prefixed samples, so
// start-code streams get a record built from their parameter sets and every
// packet rewritten with 4-byte lengths.
//
// Thread: pure functions, any thread.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// naluSizeByteInExtraData for start-code streams is the start-code length
// plus this (113 or 114); every value above it means "convert the packets".
inline constexpr std::int32_t kStartCodeMarkerBase = 110;
inline constexpr std::int32_t kFirstStartCodeMarker = 111;

// One NAL unit inside a buffer, without its start code or length field.
struct NalUnitSpan {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// 4 for 00 00 00 01, 3 for 00 00 01 at the start of the bytes, else 0.
int startCodeLengthAt(const std::uint8_t* data, std::size_t size);

// The NAL units of start-code data in order. A unit ends where the zero bytes
// before the next start code begin (those belong to the start code or are
// trailing zero bytes, never to the unit); empty units are left out.
std::vector<NalUnitSpan> startCodeNalUnits(const std::uint8_t* data, std::size_t size);

struct AvcDecoderConfiguration {
    std::vector<std::uint8_t> record;        // AVCDecoderConfigurationRecord
    std::int32_t naluSizeByteInExtraData = 0;
};

// The record for a stream's extradata: built from start-code parameter sets
// (marker 113 or 114), or the extradata itself when it already is a record
// (1 to 4: its NAL length size). Empty when neither form is usable: no SPS or
// no PPS among the start-code units, or a record shorter than its fixed part.
std::optional<AvcDecoderConfiguration> avcDecoderConfigurationFromExtradata(const std::uint8_t* data,
                                                                             std::size_t size);

// A start-code packet as a length-prefixed sample with 4-byte big-endian lengths.
std::vector<std::uint8_t> lengthPrefixedSampleFromStartCodes(const std::uint8_t* data, std::size_t size);

// The NAL units of one packet in the stream's form (naluSizeByteInExtraData:
// 1 to 4 length-prefixed, 111 or more start codes); none for marker 0.
std::vector<NalUnitSpan> packetNalUnits(const std::uint8_t* data, std::size_t size,
                                        std::int32_t naluSizeByteInExtraData);

// The parameter sets of a record, SPS first then PPS, pointing into it; those
// before a damaged length field.
std::vector<NalUnitSpan> recordParameterSets(const std::vector<std::uint8_t>& record);

// The picture-type text of a packet ("I 65 88 84 00", "P 41 9A ...", "B 01 9E ...",
// or "Y" when no slice is found or the stream's form is unknown, marker 0).
QString pictureTypeText(const std::uint8_t* data, std::size_t size, std::int32_t naluSizeByteInExtraData);
