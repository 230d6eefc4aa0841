/*
 * Turns timed cues into a dictionary from time to caption by sweeping over their sorted starts and
 * ends. framesOf keeps the set of cues on screen and writes one frame per distinct time, each
 * naming a slice of one shared list of cue indexes. timeCodesOfCues then gives each frame the
 * empty caption, a single cue's record or the result of stackedCaption.
 */
#include "subtitles/cue_overlaps.h"

#include "subtitles/caption_colors.h"
#include "subtitles/markup_styling.h"

#include <algorithm>
#include <set>

namespace captions {

namespace {

using namespace Qt::Literals::StringLiterals;

// A start or an end of one cue; ends sort before starts at the same time, so a
// cue that begins as another ends is never stacked on it.
struct CueEdge {
    qint64 time;
    bool isStart;
    std::size_t cue;
};

}  // namespace

CaptionRecord stackedCaption(const std::vector<const CaptionRecord*>& records, const CaptionStyle& style) {
    CaptionRecord stacked;
    const TextAttributes back = backTextAttributes(style.bold);
    const TextAttributes fore = foreTextAttributes(defaultColor(style.isDefaultColor), style.bold);
    int linesAbove = 0;
    for (const CaptionRecord* record : records) {
        if (stacked.backText.length() > 0) {
            stacked.backText.append(u"\n"_s, back);
            stacked.foreText.append(u"\n"_s, fore);
            ++linesAbove;
        }
        // Taken after the separator is appended, so italic bounds, which are character indexes
        // into the whole text, land on the right characters.
        const int offset = stacked.backText.length();
        for (int bound : record->italicBounds) stacked.italicBounds.push_back(bound + offset);
        for (std::size_t i = 0; i < record->rubyMarks.size(); ++i) {
            const bool isLineNumber = i % 3 == 0;
            stacked.rubyMarks.push_back(record->rubyMarks[i] + (isLineNumber ? linesAbove : 0));
        }
        stacked.backText.append(record->backText);
        stacked.foreText.append(record->foreText);
        linesAbove += int(record->backText.text().count(QLatin1Char('\n')));
    }
    return stacked;
}

namespace {

// What is shown from one key on: the cues on screen, in the order they began.
struct Frame {
    qint64 time;
    std::size_t first;  // into the flat list of shown cues
    std::size_t count;
};

struct Frames {
    std::vector<Frame> frames;
    std::vector<std::size_t> shown;
};

Frames framesOf(const std::vector<TimedCue>& cues) {
    std::vector<CueEdge> edges;
    edges.reserve(cues.size() * 2);
    for (std::size_t i = 0; i < cues.size(); ++i) {
        edges.push_back({cues[i].start, true, i});
        edges.push_back({cues[i].end, false, i});
    }
    std::sort(edges.begin(), edges.end(), [](const CueEdge& a, const CueEdge& b) {
        if (a.time != b.time) return a.time < b.time;
        return a.isStart != b.isStart ? !a.isStart : a.cue < b.cue;
    });
    auto beganEarlier = [&cues](std::size_t a, std::size_t b) {
        // The index breaks ties: without it the set would take two cues with the same start for
        // one and drop the second.
        return cues[a].start != cues[b].start ? cues[a].start < cues[b].start : a < b;
    };
    std::set<std::size_t, decltype(beganEarlier)> showing(beganEarlier);
    Frames result;
    result.frames.reserve(edges.size());
    result.shown.reserve(edges.size());
    for (std::size_t e = 0; e < edges.size();) {
        const qint64 time = edges[e].time;
        // Every edge at this time is applied before the frame is written, so no two frames share a
        // key.
        for (; e < edges.size() && edges[e].time == time; ++e) {
            if (edges[e].isStart) showing.insert(edges[e].cue);
            else showing.erase(edges[e].cue);
        }
        const std::size_t first = result.shown.size();
        // Cues past the limit stay in the set, so a fifth one appears in the frame where an
        // earlier one ends.
        for (auto it = showing.begin(); it != showing.end() && result.shown.size() - first < kMaxStackedCues; ++it)
            result.shown.push_back(*it);
        result.frames.push_back({time, first, result.shown.size() - first});
    }
    return result;
}

}  // namespace

TimeCodeDictionary timeCodesOfCues(std::vector<TimedCue> cues, const CaptionRecord& emptyCaption,
                                   const CaptionStyle& style) {
    // An end sorts before a start at the same time, so a cue of no duration would be erased before
    // it was inserted and stay on screen for good.
    std::erase_if(cues, [](const TimedCue& cue) { return cue.end <= cue.start; });
    const Frames frames = framesOf(cues);
    // A record shown for the last time, alone, is moved rather than copied:
    // most cues are shown alone exactly once.
    std::vector<int> usesLeft(cues.size(), 0);
    // Cues 1000-5000 and 2000-3000 give the list 0, 0, 1, 0: three uses of the first cue, one of
    // the second.
    for (std::size_t cue : frames.shown) ++usesLeft[cue];
    TimeCodeDictionary dictionary;
    dictionary.reserve(qsizetype(frames.frames.size()) + 1);
    for (const Frame& frame : frames.frames) {
        const QString key = QString::number(frame.time);
        if (frame.count == 0) {
            dictionary.insert(key, emptyCaption);
        } else if (frame.count == 1) {
            const std::size_t cue = frames.shown[frame.first];
            if (--usesLeft[cue] == 0) dictionary.emplace(key, std::move(cues[cue].record));
            else dictionary.insert(key, cues[cue].record);
        } else {
            std::vector<const CaptionRecord*> shown;
            for (std::size_t i = 0; i < frame.count; ++i) {
                const std::size_t cue = frames.shown[frame.first + i];
                // Stacked uses count too, so a later lone showing can tell that it is the last.
                --usesLeft[cue];
                shown.push_back(&cues[cue].record);
            }
            dictionary.insert(key, stackedCaption(shown, style));
        }
    }
    return dictionary;
}

}  // namespace captions
