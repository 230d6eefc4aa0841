/*
 * Parses fuzzed text as SubRip; no content is accepted, but parsed content must hold the blank
 * caption's key.
 */
#include "fuzz_input.h"
#include "subtitles/subrip_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const FuzzInput input = fuzzInput(data, size);
    const auto content = captions::parsingSrtFileToTimeContent(input.text, input.style);
    if (content && !content->topdic.contains(blankCaptionKey())) __builtin_trap();
    return 0;
}
