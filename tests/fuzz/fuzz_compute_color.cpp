/*
 * Traps unless fuzzed text yields a valid, fully opaque colour.
 */
#include "fuzz_input.h"
#include "subtitles/caption_colors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const FuzzInput input = fuzzInput(data, size);
    const QColor color = captions::computeColor(input.text, input.style.isDefaultColor);
    if (!color.isValid() || color.alpha() != 255) __builtin_trap();
    // computeHexa is called only for two or more characters; shorter text skips it.
    if (input.text.size() >= 2) (void)captions::computeHexa(input.text);
    return 0;
}
