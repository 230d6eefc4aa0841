/*
 * Grows the parallel arrays by one whole entry at a time and turns a time-code dictionary into its
 * keys in numeric order, the number of each beside its text. Appending sorts nothing, so an
 * entry's sorted keys must be built from its dictionary beforehand.
 */
#include "subtitles/subtitle_arrays.h"

#include "subtitles/text_scan.h"

#include <algorithm>

void SubtitleArrays::append(SubtitleEntry entry) {
    fileURLs_.append(std::move(entry.fileURL));
    fileTypes_.append(std::move(entry.fileType));
    pathTypes_.append(std::move(entry.pathType));
    errors_.append(std::move(entry.error));
    orders_.append(std::move(entry.order));
    langs_.append(std::move(entry.lang));
    tcDics_.append(std::move(entry.tcDic));
    sorteds_.append(std::move(entry.sorted));
    delays_.append(entry.delay);
}

// Orders keys by their numbers because as text "1000" would come before "500". Both lists are
// filled in one pass, so position i of each belongs to the same key.
SortedKeys SortedKeys::of(const TimeCodeDictionary& dictionary) {
    struct Key {
        qint64 value;
        QString text;
    };
    std::vector<Key> keys;
    keys.reserve(std::size_t(dictionary.size()));
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it)
        keys.push_back({captions::longValue(it.key()), it.key()});
    // Keys of equal value ("01500", "1500") keep one fixed order: by their text.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.value != b.value ? a.value < b.value : a.text < b.text;
    });
    SortedKeys sorted;
    sorted.keys.reserve(qsizetype(keys.size()));
    sorted.values.reserve(keys.size());
    for (Key& key : keys) {
        sorted.values.push_back(key.value);
        sorted.keys.append(std::move(key.text));
    }
    return sorted;
}
