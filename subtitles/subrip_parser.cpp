#include "subtitles/subrip_parser.h"

#include "subtitles/cue_overlaps.h"
#include "subtitles/markup_styling.h"
#include "subtitles/text_scan.h"

#include <QDebug>
#include <vector>

namespace captions {

namespace {

using namespace Qt::Literals::StringLiterals;

// Field widths players accept; the hours reach 9,999 h.
constexpr int kMaxHourDigits = 4;
constexpr int kMaxMinuteDigits = 2;
constexpr int kMaxSecondDigits = 2;
constexpr int kMaxFractionDigits = 3;

constexpr char16_t kByteOrderMark = 0xFEFF;

// Reads the digits at `at`, between one and maxDigits of them, moving `at` on.
std::optional<qint64> digitsAt(QStringView line, qsizetype& at, int maxDigits) {
    qint64 value = 0;
    const qsizetype from = at;
    while (at < line.size() && at - from < maxDigits && line[at] >= u'0' && line[at] <= u'9')
        value = value * 10 + (line[at++].unicode() - u'0');
    if (at == from || (at < line.size() && line[at] >= u'0' && line[at] <= u'9')) return std::nullopt;
    return value;
}

bool takeChar(QStringView line, qsizetype& at, QChar c) {
    if (at >= line.size() || line[at] != c) return false;
    ++at;
    return true;
}

void skipBlanks(QStringView line, qsizetype& at) {
    while (at < line.size() && (line[at] == u' ' || line[at] == u'\t')) ++at;
}

// "H:M:S,mmm" (or "H:M:S.mmm") at `at`, in milliseconds.
std::optional<qint64> timestampAt(QStringView line, qsizetype& at) {
    const auto hours = digitsAt(line, at, kMaxHourDigits);
    if (!hours || !takeChar(line, at, u':')) return std::nullopt;
    const auto minutes = digitsAt(line, at, kMaxMinuteDigits);
    if (!minutes || !takeChar(line, at, u':')) return std::nullopt;
    const auto seconds = digitsAt(line, at, kMaxSecondDigits);
    if (!seconds || !(takeChar(line, at, u',') || takeChar(line, at, u'.'))) return std::nullopt;
    const auto fraction = digitsAt(line, at, kMaxFractionDigits);
    if (!fraction) return std::nullopt;
    return ((*hours * 60 + *minutes) * 60 + *seconds) * 1000 + *fraction;
}

struct Line {
    qsizetype start;
    qsizetype end;  // before the line feed
};

std::vector<Line> cutLines(QStringView text) {
    std::vector<Line> lines;
    lines.reserve(std::size_t(text.count(QLatin1Char('\n'))) + 1);
    qsizetype start = 0;
    for (qsizetype feed = text.indexOf(QLatin1Char('\n')); feed >= 0; feed = text.indexOf(QLatin1Char('\n'), start)) {
        lines.push_back({start, feed});
        start = feed + 1;
    }
    if (start < text.size()) lines.push_back({start, text.size()});
    return lines;
}

bool isCueNumber(QStringView line) {
    const QStringView trimmed = line.trimmed();
    return !trimmed.isEmpty() &&
           std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isLineEnd(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029) || c == u'\f' ||
           c == u'\v';
}

QStringView trimLineEnds(QStringView text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isLineEnd(text[from])) ++from;
    while (to > from && isLineEnd(text[to - 1])) --to;
    return text.mid(from, to - from);
}

// One file's lines and which of them are time lines.
struct Scan {
    QStringView text;
    std::vector<Line> lines;
    std::vector<std::size_t> timeLines;
    std::vector<std::array<qint64, 2>> times;

    QStringView line(std::size_t i) const { return text.mid(lines[i].start, lines[i].end - lines[i].start); }
};

Scan scanLines(QStringView text) {
    Scan scan{text, cutLines(text), {}, {}};
    for (std::size_t i = 0; i < scan.lines.size(); ++i) {
        const std::array<qint64, 2> times = msecFromTimeLine(scan.line(i));
        if (times[0] == kUnreadableTime) continue;
        if (scan.timeLines.size() == kMaxSubRipCues) {
            qWarning().noquote() << "SubRip captions: only the first" << kMaxSubRipCues << "cues are kept";
            // The kept last cue ends at this time line, as if the file stopped here.
            scan.lines.resize(i);
            break;
        }
        scan.timeLines.push_back(i);
        scan.times.push_back(times);
    }
    return scan;
}

// The text of cue k: the lines after its time line up to the next time line,
// without the next cue's number right before that, line ends trimmed.
QStringView cueText(const Scan& scan, std::size_t k) {
    const std::size_t first = scan.timeLines[k] + 1;
    std::size_t end = k + 1 < scan.timeLines.size() ? scan.timeLines[k + 1] : scan.lines.size();
    if (k + 1 < scan.timeLines.size() && end > first && isCueNumber(scan.line(end - 1))) --end;
    if (end <= first) return {};
    return trimLineEnds(scan.text.mid(scan.lines[first].start, scan.lines[end - 1].end - scan.lines[first].start));
}

struct StyledCues {
    std::vector<TimedCue> cues;
    qint32 lastCueNumber = 0;
};

// The cues with their captions styled. The line index dies here, before the
// time-code dictionary is built, so a large file never holds both at once.
std::optional<StyledCues> styledCuesOf(const QString& text, const CaptionStyle& style, TextWidthMeasure measure) {
    const Scan scan = scanLines(text);
    if (scan.timeLines.empty()) return std::nullopt;
    StyledCues styled;
    styled.cues.reserve(scan.timeLines.size());
    for (std::size_t k = 0; k < scan.timeLines.size(); ++k) {
        styled.cues.push_back({scan.times[k][0], scan.times[k][1],
                               processingContentTag(cueText(scan, k).toString(), CaptionFormat::SubRip, style, measure)});
    }
    // With no line before the last time line there is no cue number: it reads as 0.
    const std::size_t lastTimeLine = scan.timeLines.back();
    styled.lastCueNumber = lastTimeLine > 0 ? intValue(scan.line(lastTimeLine - 1)) : 0;
    return styled;
}

}  // namespace

std::array<qint64, 2> msecFromTimeLine(QStringView raw) {
    QStringView line = raw.trimmed();
    // A file without cue numbers opens with its first time line, behind the
    // byte-order mark when the decoding kept it.
    if (line.startsWith(QChar(kByteOrderMark))) line = line.mid(1).trimmed();
    qsizetype at = 0;
    const auto start = timestampAt(line, at);
    if (!start) return {kUnreadableTime, kUnreadableTime};
    skipBlanks(line, at);
    if (!line.mid(at).startsWith(u"-->"_s)) return {kUnreadableTime, kUnreadableTime};
    at += 3;
    skipBlanks(line, at);
    const auto end = timestampAt(line, at);
    if (!end || (at < line.size() && line[at] != u' ' && line[at] != u'\t'))
        return {kUnreadableTime, kUnreadableTime};
    return {*start, *end};
}

bool containsTimeLine(QStringView text) {
    for (qsizetype from = 0; from <= text.size();) {
        qsizetype feed = text.indexOf(QLatin1Char('\n'), from);
        if (feed < 0) feed = text.size();
        if (msecFromTimeLine(text.mid(from, feed - from))[0] != kUnreadableTime) return true;
        from = feed + 1;
    }
    return false;
}

std::optional<SubRipContent> parsingSrtFileToTimeContent(const QString& text, const CaptionStyle& style,
                                                         TextWidthMeasure measure) {
    std::optional<StyledCues> styled = styledCuesOf(text, style, measure);
    if (!styled) return std::nullopt;
    SubRipContent content;
    const CaptionRecord emptyCaption = processingContentTag(QString(), CaptionFormat::SubRip, style, measure);
    content.topdic = timeCodesOfCues(std::move(styled->cues), emptyCaption, style);
    content.lastcuenumber = QString::number(styled->lastCueNumber);
    const QString blankKey = blankCaptionKey();
    if (!content.topdic.contains(blankKey))
        content.topdic.insert(blankKey, processingContentTag(u" "_s, CaptionFormat::SubRip, style, measure));
    return content;
}

}  // namespace captions
