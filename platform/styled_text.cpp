/*
 * Keeps a string and an ordered list of attribute runs. Appending and adding only put runs at the
 * back; overlaps stay unresolved until attributesAt folds the runs covering one index, so list
 * order decides which value wins.
 */
#include "platform/styled_text.h"

namespace {

void merge(TextAttributes& into, const TextAttributes& from) {
    // An unset field leaves the earlier run's value standing: a run with only a font keeps the
    // colour beneath it.
    if (from.fillColor) into.fillColor = from.fillColor;
    if (from.strokeColor) into.strokeColor = from.strokeColor;
    if (from.strokeWidth) into.strokeWidth = from.strokeWidth;
    if (from.font) into.font = from.font;
}

}  // namespace

void StyledText::append(const QString& text, const TextAttributes& attributes) {
    const int start = length();
    text_ += text;
    if (!text.isEmpty()) runs_.push_back({start, static_cast<int>(text.size()), attributes});
}

void StyledText::append(const StyledText& other) {
    // Taken before the text grows: after "abc", a run at 0 moves to 3.
    const int offset = length();
    text_ += other.text_;
    for (AttributeRun run : other.runs_) {
        run.start += offset;
        runs_.push_back(run);
    }
}

void StyledText::addAttributes(int start, int length, const TextAttributes& attributes) {
    if (length <= 0) return;
    runs_.push_back({start, length, attributes});
}

TextAttributes StyledText::attributesAt(int index) const {
    TextAttributes result;
    for (const AttributeRun& run : runs_) {
        if (index >= run.start && index < run.start + run.length) merge(result, run.attributes);
    }
    return result;
}
