#include "fuzz_input.h"
#include "subtitles/markup_cleaning.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const FuzzInput input = fuzzInput(data, size);
    const captions::CaptionFormat type = (size % 2) ? captions::CaptionFormat::Sami : captions::CaptionFormat::SubRip;
    const QString cleaned = captions::deleteTags(input.text, type);
    // References are decoded before line ends are handled: no carriage
    // return, raw or spelt "&#13;", is ever left.
    if (cleaned.contains(QLatin1Char('\r'))) __builtin_trap();
    return 0;
}
