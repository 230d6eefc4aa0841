/*
 * Styles fuzzed caption text as SAMI or SubRip, chosen by the parity of the input size, and traps
 * when the resulting record breaks its structural rules.
 */
#include "fuzz_input.h"
#include "subtitles/markup_styling.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const FuzzInput input = fuzzInput(data, size);
    const captions::CaptionFormat type = (size % 2) ? captions::CaptionFormat::Sami
                                                                     : captions::CaptionFormat::SubRip;
    const CaptionRecord record = captions::processingContentTag(input.text, type, input.style);
    // The two copies always hold the same characters, every character styled.
    if (record.backText.text() != record.foreText.text()) __builtin_trap();
    for (int i = 0; i < record.foreText.length(); ++i)
        if (!record.foreText.attributesAt(i).fillColor) __builtin_trap();
    // Italic bounds come in pairs and ruby marks in triples; the loop below relies on the even
    // size to read i + 1.
    if (record.italicBounds.size() % 2 != 0 || record.rubyMarks.size() % 3 != 0) __builtin_trap();
    for (std::size_t i = 0; i < record.italicBounds.size(); i += 2) {
        if (record.italicBounds[i] > record.italicBounds[i + 1]) __builtin_trap();
    }
    return 0;
}
