// Character references in caption text: "&#44032;", "&#xAC00;", "&amp;",
// "&nbsp;". They are decoded once, left to right, before any markup step, so a
// decoded "&" never starts another reference and a decoded line end is a line
// end like any other. A decoded "<" or ">" is text, not markup: it travels
// through the tag steps as a stand-in character of the same length (so every
// index the styling counts stays right) and becomes itself at the very end.
#pragma once

#include <QString>

namespace captions {

// Stand-ins for the decoded "<", ">" and non-breaking space, from the private
// use area, which caption text does not use.
inline constexpr char16_t kLiteralLessThan = 0xE000;
inline constexpr char16_t kLiteralGreaterThan = 0xE001;
inline constexpr char16_t kNoBreakSpace = 0x00A0;

// Numeric references end at their digits (a ";" right after them is theirs);
// named references are the HTML 4 set plus "&apos;", each with its ";", and the
// five everyday ones (amp, lt, gt, quot, nbsp) also without it and in any
// letter case. Anything else that starts with "&" stays as written.
void decodeCharacterReferences(QString& text);

// The stand-ins back to "<" and ">", and the non-breaking space to a blank.
void restoreLiteralCharacters(QString& text);

}  // namespace captions
