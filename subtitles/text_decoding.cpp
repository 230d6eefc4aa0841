#include "subtitles/text_decoding.h"

#include "subtitles/caption_encodings.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <string_view>

namespace captions {

namespace {

// iconv writes UTF-16 in the host's byte order, straight into QString's units.
constexpr const char* kHostUtf16 = (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kReplacementCharacter = 0xFFFD;
// Slack beyond one UTF-16 unit per input byte; iconv asks for more with E2BIG.
constexpr qsizetype kOutputSlackUnits = 16;
// A file is UTF-8 with a few stray bytes when at least this share of its
// multi-byte sequences (and stray bytes) are valid: a legacy file read as
// UTF-8 has most of its non-ASCII bytes invalid, far below this.
constexpr double kMinValidUtf8Share = 0.99;
// UTF-16 without a mark needs at least this share of its units to have a zero
// byte: caption files are full of ASCII markup and time lines, whose units all
// have one, while text in a one-byte encoding has none at all.
constexpr double kMinZeroUnitShare = 0.1;
// ...and those zero bytes on one side of the units: the other side may hold at
// most this fraction of them (U+0100, U+AC00 put a zero on the other side).
constexpr double kMaxOtherSideZeroShare = 0.125;

struct IconvCloser {
    void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle openConverter(const char* from) {
    iconv_t handle = iconv_open(kHostUtf16, from);
    if (handle == reinterpret_cast<iconv_t>(-1)) return nullptr;
    return IconvHandle(handle);
}

// Runs iconv until the input is used up (in null: flushes the converter's
// pending output), growing the output as asked. Returns 0 or iconv's errno.
int pump(const IconvHandle& converter, char** in, std::size_t* inLeft, QString& out, qsizetype& written) {
    for (;;) {
        char* outPtr = reinterpret_cast<char*>(out.data() + written);
        std::size_t outLeft = std::size_t(out.size() - written) * sizeof(char16_t);
        const std::size_t result = iconv(static_cast<iconv_t>(converter.get()), in, inLeft, &outPtr, &outLeft);
        written = out.size() - qsizetype(outLeft / sizeof(char16_t));
        if (result != std::size_t(-1)) return 0;
        if (errno != E2BIG) return errno;
        out.resize(out.size() * 2 + kOutputSlackUnits);
    }
}

// Converts the bytes. With skipOnInvalid 0 any invalid or truncated sequence
// fails the conversion; otherwise each invalid sequence becomes U+FFFD and
// that many bytes are skipped (a truncated tail is one replacement).
std::optional<DecodedCaptionText> convert(const QByteArray& bytes, const char* from, std::size_t skipOnInvalid) {
    IconvHandle converter = openConverter(from);
    if (!converter) return std::nullopt;
    DecodedCaptionText decoded;
    decoded.iconvName = from;
    QString& out = decoded.text;
    out.resize(bytes.size() + kOutputSlackUnits);
    qsizetype written = 0;
    char* in = const_cast<char*>(bytes.constData());
    std::size_t inLeft = std::size_t(bytes.size());
    for (;;) {
        const int error = pump(converter, &in, &inLeft, out, written);
        if (error == 0) break;
        if (skipOnInvalid == 0) return std::nullopt;  // EILSEQ, EINVAL: not this encoding
        const std::size_t dropped = error == EILSEQ ? std::min(skipOnInvalid, inLeft) : inLeft;
        in += dropped;
        inLeft -= dropped;
        if (written == out.size()) out.resize(out.size() * 2 + kOutputSlackUnits);
        out[written++] = QChar(kReplacementCharacter);
        ++decoded.replacedUnits;
    }
    // A stateful decoder holds back its last letter (CP1258 waits for a tone mark).
    if (pump(converter, nullptr, nullptr, out, written) != 0 && skipOnInvalid == 0) return std::nullopt;
    out.truncate(written);
    if (!out.isEmpty() && out.front() == QChar(kByteOrderMark)) out.remove(0, 1);
    return decoded;
}

struct ByteOrderMark {
    std::string_view bytes;
    const char* iconvName;  // the form without a mark, which iconv does not drop
    std::size_t unitBytes;
};

// UTF-32 LE before UTF-16 LE: its mark begins with UTF-16 LE's.
constexpr std::array<ByteOrderMark, 5> kByteOrderMarks{{
    {std::string_view("\xEF\xBB\xBF", 3), "UTF-8", 1},
    {std::string_view("\xFF\xFE\0\0", 4), "UTF-32LE", 4},
    {std::string_view("\0\0\xFE\xFF", 4), "UTF-32BE", 4},
    {std::string_view("\xFF\xFE", 2), "UTF-16LE", 2},
    {std::string_view("\xFE\xFF", 2), "UTF-16BE", 2},
}};

std::optional<DecodedCaptionText> decodeByMark(const QByteArray& bytes) {
    for (const ByteOrderMark& mark : kByteOrderMarks) {
        const QByteArrayView markBytes(mark.bytes.data(), qsizetype(mark.bytes.size()));
        if (bytes.startsWith(markBytes)) return convert(bytes.sliced(markBytes.size()), mark.iconvName, mark.unitBytes);
    }
    return std::nullopt;
}

// UTF-8, strict or with a few stray bytes replaced. A zero byte counts as a
// stray one: UTF-16 text of plain ASCII is valid UTF-8 full of them.
std::optional<DecodedCaptionText> decodeAsUtf8(const QByteArray& bytes) {
    std::optional<DecodedCaptionText> decoded = convert(bytes, "UTF-8", 1);
    if (!decoded) return std::nullopt;
    const qsizetype zeros = bytes.count('\0');
    if (decoded->replacedUnits == 0 && zeros == 0) return decoded;
    // Every valid multi-byte sequence gave one unit above ASCII (a supplementary
    // character two: its low surrogate is not counted).
    qsizetype nonAscii = 0;
    for (QChar unit : std::as_const(decoded->text))
        if (unit.unicode() >= 0x80 && !unit.isLowSurrogate()) ++nonAscii;
    const qsizetype valid = nonAscii - decoded->replacedUnits;
    const qsizetype stray = decoded->replacedUnits + zeros;
    if (valid <= 0 || double(valid) < kMinValidUtf8Share * double(valid + stray)) return std::nullopt;
    decoded->text.replace(QChar(u'\0'), QChar(kReplacementCharacter));
    decoded->replacedUnits += zeros;
    return decoded;
}

// UTF-16 without a mark: its byte order is the side of the units its zero bytes are on.
std::optional<DecodedCaptionText> decodeAsUnmarkedUtf16(const QByteArray& bytes) {
    qsizetype zerosFirst = 0;
    qsizetype zerosSecond = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        zerosFirst += bytes[i] == '\0';
        zerosSecond += bytes[i + 1] == '\0';
    }
    const qsizetype units = bytes.size() / 2;
    const qsizetype more = std::max(zerosFirst, zerosSecond);
    const qsizetype fewer = std::min(zerosFirst, zerosSecond);
    if (units == 0 || double(more) < kMinZeroUnitShare * double(units)) return std::nullopt;
    if (double(fewer) > kMaxOtherSideZeroShare * double(more)) return std::nullopt;
    // ASCII in little-endian order has its zero as the second byte of the unit.
    return convert(bytes, zerosSecond > zerosFirst ? "UTF-16LE" : "UTF-16BE", 2);
}

bool isListIndexOf(int listIndex, int unicodeListIndex) {
    return std::strcmp(captionEncoding(listIndex).iconvName, captionEncoding(unicodeListIndex).iconvName) == 0;
}

}  // namespace

std::optional<QString> decodeStrict(const QByteArray& bytes, const char* iconvName) {
    std::optional<DecodedCaptionText> decoded = convert(bytes, iconvName, 0);
    if (!decoded) return std::nullopt;
    return std::move(decoded->text);
}

std::optional<DecodedCaptionText> decodeCaptionText(const QByteArray& bytes, const std::vector<int>& encodings) {
    if (std::optional<DecodedCaptionText> marked = decodeByMark(bytes)) return marked;
    auto listed = [&](int unicodeListIndex) {
        return std::any_of(encodings.begin(), encodings.end(),
                           [&](int index) { return isListIndexOf(index, unicodeListIndex); });
    };
    if (listed(kUtf8ListIndex))
        if (std::optional<DecodedCaptionText> utf8 = decodeAsUtf8(bytes)) return utf8;
    if (listed(kUtf16ListIndex))
        if (std::optional<DecodedCaptionText> utf16 = decodeAsUnmarkedUtf16(bytes)) return utf16;
    for (int index : encodings) {
        if (isListIndexOf(index, kUtf8ListIndex) || isListIndexOf(index, kUtf16ListIndex)) continue;
        const char* name = captionEncoding(index).iconvName;
        if (std::optional<DecodedCaptionText> legacy = convert(bytes, name, 0)) return legacy;
    }
    return std::nullopt;
}

}  // namespace captions
