/*
 * Reads H.264 data in its two framings, start codes and length prefixes, and converts from the
 * first to the second. avcDecoderConfigurationFromExtradata() builds or copies a decoder
 * configuration record and sets naluSizeByteInExtraData beside it; packetNalUnits() and
 * pictureTypeText() take that number back to know how packets are cut. A value of 1 to 4 is the
 * size of the length field, and values from kFirstStartCodeMarker up mean start codes. The spans
 * point into the caller's buffer, which must outlive them.
 */
#include "engine/avc_configuration.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kNalTypeMask = 0x1F;
constexpr std::uint8_t kNalTypeNonIdrSlice = 1;
constexpr std::uint8_t kNalTypeIdrSlice = 5;
constexpr std::uint8_t kNalTypeSps = 7;
constexpr std::uint8_t kNalTypePps = 8;
// A header byte below this has nal_ref_idc 0: a picture nothing refers to.
constexpr std::uint8_t kFirstReferenceHeader = 0x20;

constexpr std::uint8_t kRecordVersion = 1;
// Reserved bits set and a NAL length size of 4 (lengthSizeMinusOne = 3).
constexpr std::uint8_t kFourByteLengths = 0xFF;
// Reserved bits over the 5-bit count of sequence parameter sets.
constexpr std::uint8_t kSpsCountReserved = 0xE0;
constexpr std::size_t kMaxSpsInRecord = 31;
constexpr std::size_t kMaxPpsInRecord = 255;
constexpr std::size_t kMaxParameterSetSize = 0xFFFF;
// An SPS gives the record its profile, compatibility and level (bytes 1 to 3).
constexpr std::size_t kMinSpsSize = 4;
// version, profile, compatibility, level, length size, SPS count, and one byte more.
constexpr std::size_t kMinRecordSize = 7;
constexpr std::size_t kRecordLengthSizeByte = 4;
// Bytes of a slice NAL unit a picture-type text shows: the header and three more.
constexpr std::size_t kPictureTextBytes = 4;

// Returns size when there is no further code. The test is written as i + 3 <= size because size -
// 3 would wrap around for data shorter than three bytes.
std::size_t findStartCode(const std::uint8_t* data, std::size_t size, std::size_t from) {
    for (std::size_t i = from; i + 3 <= size; ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) return i;
    }
    return size;
}

// Most significant byte first: 258 in 2 bytes is 01 02. Higher bits that do not fit are dropped,
// so callers must keep the value in range.
void appendBigEndian(std::vector<std::uint8_t>& out, std::size_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

void appendParameterSets(std::vector<std::uint8_t>& record, const std::vector<NalUnitSpan>& sets) {
    for (const NalUnitSpan& set : sets) {
        appendBigEndian(record, set.size, 2);
        record.insert(record.end(), set.data, set.data + set.size);
    }
}

std::optional<AvcDecoderConfiguration> recordFromStartCodes(const std::uint8_t* data, std::size_t size,
                                                            int startCodeLength) {
    std::vector<NalUnitSpan> sps, pps;
    for (const NalUnitSpan& unit : startCodeNalUnits(data, size)) {
        const std::uint8_t type = unit.data[0] & kNalTypeMask;
        // The record stores each set's length in two bytes, so a longer unit cannot be written.
        if (unit.size > kMaxParameterSetSize) continue;
        // The count of sequence sets has five bits in the record; sets beyond 31 are left out
        // rather than spilling into the reserved bits.
        if (type == kNalTypeSps && unit.size >= kMinSpsSize && sps.size() < kMaxSpsInRecord) sps.push_back(unit);
        if (type == kNalTypePps && pps.size() < kMaxPpsInRecord) pps.push_back(unit);
    }
    // A record needs at least one set of each kind to be of use to a decoder.
    if (sps.empty() || pps.empty()) return std::nullopt;
    AvcDecoderConfiguration configuration;
    std::vector<std::uint8_t>& record = configuration.record;
    const NalUnitSpan& first = sps.front();
    // Profile, compatibility and level come from the first SPS. With one SPS the count byte is
    // 0xE0 | 1 = 0xE1.
    record = {kRecordVersion, first.data[1], first.data[2], first.data[3], kFourByteLengths,
              std::uint8_t(kSpsCountReserved | sps.size())};
    appendParameterSets(record, sps);
    record.push_back(std::uint8_t(pps.size()));
    appendParameterSets(record, pps);
    // Keeps the start code's length, 3 or 4, as an offset from the marker base, apart from the
    // length-field sizes.
    configuration.naluSizeByteInExtraData = startCodeLength + kStartCodeMarkerBase;
    return configuration;
}

QString typedText(char letter, const std::uint8_t* unit, std::size_t available) {
    // Bytes beyond the available ones stay 0 and show as 00.
    std::uint8_t bytes[kPictureTextBytes] = {0, 0, 0, 0};
    std::copy_n(unit, std::min(available, kPictureTextBytes), bytes);
    return QString::asprintf("%c %02X %02X %02X %02X", letter, bytes[0], bytes[1], bytes[2], bytes[3]);
}

// The text for a slice unit, or empty for any other unit.
QString sliceText(const std::uint8_t* unit, std::size_t available) {
    const std::uint8_t type = unit[0] & kNalTypeMask;
    if (type == kNalTypeIdrSlice) return typedText('I', unit, available);
    // A header of 0x41 is at least 0x20 and gives P; 0x01 is below it and gives B. The letter
    // follows the reference bits, not the slice type coded inside the slice.
    if (type == kNalTypeNonIdrSlice) return typedText(unit[0] < kFirstReferenceHeader ? 'B' : 'P', unit, available);
    return {};
}

// A length field that runs past the packet keeps the bytes that are there.
std::vector<NalUnitSpan> lengthPrefixedNalUnits(const std::uint8_t* data, std::size_t size, int lengthSize) {
    std::vector<NalUnitSpan> units;
    std::size_t at = 0;
    // At least one byte must follow the length field, so a field at the very end of the packet is
    // not read.
    while (at + std::size_t(lengthSize) < size) {
        std::size_t length = 0;
        for (int i = 0; i < lengthSize; ++i) length = (length << 8) | data[at + std::size_t(i)];
        at += std::size_t(lengthSize);
        // In a 10-byte packet with a 4-byte field saying 100, the 6 bytes left are kept and the
        // loop stops below.
        const std::size_t kept = std::min(length, size - at);
        if (kept > 0) units.push_back({data + at, kept});
        // Compared with the bytes left, not as at + length, so a huge length cannot wrap the sum.
        if (length > size - at) break;
        at += length;
    }
    return units;
}

std::uint16_t bigEndian16(const std::uint8_t* bytes) { return std::uint16_t(bytes[0] << 8 | bytes[1]); }

// Appends `count` length-prefixed parameter sets from record[at]; false when one runs past the end.
bool readRecordSets(const std::vector<std::uint8_t>& record, std::size_t& at, int count,
                    std::vector<NalUnitSpan>& sets) {
    // Moves the caller's position along. On failure the sets already read stay in the list, and a
    // zero length counts as a failure.
    for (int i = 0; i < count; ++i) {
        if (at + 2 > record.size()) return false;
        const std::size_t length = bigEndian16(&record[at]);
        at += 2;
        if (length == 0 || at + length > record.size()) return false;
        sets.push_back({&record[at], length});
        at += length;
    }
    return true;
}

}  // namespace

// A result of 0 tells the caller that the data does not begin with a start code and may be a
// configuration record.
int startCodeLengthAt(const std::uint8_t* data, std::size_t size) {
    if (size >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 0 && data[3] == 1) return 4;
    if (size >= 3 && data[0] == 0 && data[1] == 0 && data[2] == 1) return 3;
    return 0;
}

std::vector<NalUnitSpan> startCodeNalUnits(const std::uint8_t* data, std::size_t size) {
    std::vector<NalUnitSpan> units;
    std::size_t code = findStartCode(data, size, 0);
    while (code < size) {
        // The search matches the three-byte code, so a four-byte one is found at its second zero.
        // Its first zero then ends the previous unit and is trimmed below: 00 00 00 01 67 42 00 00
        // 00 01 68 gives the units 67 42 and 68.
        const std::size_t begin = code + 3;
        code = findStartCode(data, size, begin);
        std::size_t end = code;
        while (end > begin && data[end - 1] == 0) --end;
        // Two codes with nothing but zeros between them give no unit, so callers can read data[0]
        // of each span.
        if (end > begin) units.push_back({data + begin, end - begin});
    }
    return units;
}

std::optional<AvcDecoderConfiguration> avcDecoderConfigurationFromExtradata(const std::uint8_t* data,
                                                                             std::size_t size) {
    if (!data) return std::nullopt;
    const int startCodeLength = startCodeLengthAt(data, size);
    if (startCodeLength > 0) return recordFromStartCodes(data, size, startCodeLength);
    if (size < kMinRecordSize || data[0] != kRecordVersion) return std::nullopt;
    AvcDecoderConfiguration configuration;
    configuration.record.assign(data, data + size);
    // The low two bits hold the length size minus one: 0xFF gives 3 + 1 = 4.
    configuration.naluSizeByteInExtraData = (data[kRecordLengthSizeByte] & 3) + 1;
    return configuration;
}

std::vector<std::uint8_t> lengthPrefixedSampleFromStartCodes(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> sample;
    // Each three-byte code grows into a four-byte length, one byte more per unit, so the spare 16
    // covers sixteen such units; beyond that the vector reallocates.
    sample.reserve(size + 16);
    for (const NalUnitSpan& unit : startCodeNalUnits(data, size)) {
        appendBigEndian(sample, unit.size, 4);
        sample.insert(sample.end(), unit.data, unit.data + unit.size);
    }
    return sample;
}

std::vector<NalUnitSpan> packetNalUnits(const std::uint8_t* data, std::size_t size,
                                        std::int32_t naluSizeByteInExtraData) {
    if (!data || size == 0) return {};
    if (naluSizeByteInExtraData >= 1 && naluSizeByteInExtraData <= 4)
        return lengthPrefixedNalUnits(data, size, naluSizeByteInExtraData);
    // Numbers that are neither a length size nor a start-code marker give no units rather than a
    // guess at the framing.
    if (naluSizeByteInExtraData < kFirstStartCodeMarker) return {};
    return startCodeNalUnits(data, size);
}

// Sequence sets come first, then picture sets. A record cut short gives the sets that precede the
// damage. The spans point into the record, so it must not be changed or destroyed while they are
// in use.
std::vector<NalUnitSpan> recordParameterSets(const std::vector<std::uint8_t>& record) {
    constexpr std::size_t kSpsCountByte = 5;
    constexpr std::uint8_t kSpsCountMask = 0x1F;
    std::vector<NalUnitSpan> sets;
    if (record.size() < kMinRecordSize || record[0] != kRecordVersion) return sets;
    std::size_t at = kSpsCountByte + 1;
    // The reserved high bits are masked off, so 0xE1 means one set. Without a byte left for the
    // picture set count, the sequence sets alone are returned.
    if (!readRecordSets(record, at, record[kSpsCountByte] & kSpsCountMask, sets) || at >= record.size()) return sets;
    const int ppsCount = record[at++];
    readRecordSets(record, at, ppsCount, sets);
    return sets;
}

// Units that are not slices, such as parameter sets, are passed over and the first slice decides
// the text. "Y" means that no slice was found, which includes an empty packet.
QString pictureTypeText(const std::uint8_t* data, std::size_t size, std::int32_t naluSizeByteInExtraData) {
    // The text shows the bytes that follow the header, even past a short unit's end.
    for (const NalUnitSpan& unit : packetNalUnits(data, size, naluSizeByteInExtraData)) {
        const QString text = sliceText(unit.data, std::size_t(data + size - unit.data));
        if (!text.isEmpty()) return text;
    }
    return QStringLiteral("Y");
}
