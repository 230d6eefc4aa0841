#include "subtitles/text_decoding.h"

#include <QtEndian>
#include <cerrno>
#include <iconv.h>
#include <memory>
#include <vector>

namespace captions {

namespace {

// iconv writes UTF-16 in the host's byte order, straight into QString's units.
constexpr const char* kHostUtf16 = (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t kByteOrderMark = 0xFEFF;
// Slack beyond one UTF-16 unit per input byte; iconv asks for more with E2BIG.
constexpr std::size_t kOutputSlackUnits = 16;

struct IconvCloser {
    void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle openConverter(const char* from) {
    iconv_t handle = iconv_open(kHostUtf16, from);
    if (handle == reinterpret_cast<iconv_t>(-1)) return nullptr;
    return IconvHandle(handle);
}

}  // namespace

std::optional<QString> decodeStrict(const QByteArray& bytes, const char* iconvName) {
    IconvHandle converter = openConverter(iconvName);
    if (!converter) return std::nullopt;
    std::vector<char16_t> out(std::size_t(bytes.size()) + kOutputSlackUnits);
    char* in = const_cast<char*>(bytes.constData());
    std::size_t inLeft = std::size_t(bytes.size());
    std::size_t written = 0;
    for (;;) {
        char* outPtr = reinterpret_cast<char*>(out.data() + written);
        std::size_t outLeft = (out.size() - written) * sizeof(char16_t);
        const std::size_t result = iconv(static_cast<iconv_t>(converter.get()), &in, &inLeft, &outPtr, &outLeft);
        written = out.size() - outLeft / sizeof(char16_t);
        if (result != std::size_t(-1)) break;
        if (errno != E2BIG) return std::nullopt;  // EILSEQ, EINVAL: not this encoding
        out.resize(out.size() * 2);
    }
    // Flush a stateful decoder's pending output (CP1258 holds back a base letter).
    for (;;) {
        char* outPtr = reinterpret_cast<char*>(out.data() + written);
        std::size_t outLeft = (out.size() - written) * sizeof(char16_t);
        const std::size_t result = iconv(static_cast<iconv_t>(converter.get()), nullptr, nullptr, &outPtr, &outLeft);
        written = out.size() - outLeft / sizeof(char16_t);
        if (result != std::size_t(-1)) break;
        if (errno != E2BIG) return std::nullopt;
        out.resize(out.size() * 2);
    }
    std::size_t start = (written > 0 && out[0] == kByteOrderMark) ? 1 : 0;
    return QString(reinterpret_cast<const QChar*>(out.data() + start), qsizetype(written - start));
}

}  // namespace captions
