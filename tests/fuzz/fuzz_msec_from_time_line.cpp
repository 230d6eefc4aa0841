#include "fuzz_input.h"
#include "subtitles/subrip_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const FuzzInput input = fuzzInput(data, size);
    const auto times = captions::msecFromTimeLine(input.text);
    // Without the start's fields and the arrow both times are unreadable.
    if (!input.text.contains(QStringLiteral("-->")) && (times[0] != -1 || times[1] != -1)) __builtin_trap();
    // A line is a time line or it is not: never one time without the other.
    if ((times[0] == -1) != (times[1] == -1) || times[0] < -1 || times[1] < -1) __builtin_trap();
    return 0;
}
