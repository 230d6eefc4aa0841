/*
 * Parses fuzzed text as a SAMI file and traps if a class's dictionary loses keys when they are
 * sorted or lacks the blank caption's key.
 */
#include "fuzz_input.h"
#include "subtitles/sami_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const FuzzInput input = fuzzInput(data, size);
    const captions::SamiClasses classes = captions::parsingSmiFileToLocalTimeContent(input.text, input.style);
    for (const TimeCodeDictionary& dictionary : classes) {
        const SortedKeys sorted = SortedKeys::of(dictionary);
        if (sorted.size() != dictionary.size() || !dictionary.contains(blankCaptionKey())) __builtin_trap();
    }
    return 0;
}
