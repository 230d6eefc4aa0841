#include "subtitles/subrip_parser.h"

#include "subtitles/markup_styling.h"
#include "subtitles/text_scan.h"

#include <vector>

namespace captions {

namespace {

using namespace Qt::Literals::StringLiterals;

// Lines kept by position in the text; each ends after its line feed.
struct Line {
    qsizetype start;
    qsizetype end;  // one past the line feed (or the text's end for the last line)
};

bool isTimeLine(QStringView line) {
    return line.contains(u"-->"_s) && line.contains(QLatin1Char(':')) && line.contains(QLatin1Char(','));
}

// Hours, minutes, seconds and milliseconds in 32-bit arithmetic that wraps
// like the original's instead of overflowing into undefined behaviour.
qint32 millisecondsOf(QStringView hours, QStringView minutes, QStringView seconds, QStringView fraction) {
    quint32 total = quint32(intValue(hours));
    total = total * 60u + quint32(intValue(minutes));
    total = total * 60u + quint32(intValue(seconds));
    total = total * 1000u + quint32(intValue(fraction));
    return qint32(total);
}

}  // namespace

std::array<qint32, 2> msecFromTimeLine(QStringView raw) {
    const QStringView line = raw.trimmed();
    const qsizetype a = line.indexOf(QLatin1Char(':'));
    const qsizetype b = a < 0 ? -1 : line.indexOf(QLatin1Char(':'), a + 1);
    const qsizetype c = b < 0 ? -1 : line.indexOf(QLatin1Char(','), b + 1);
    const qsizetype d = c < 0 ? -1 : line.indexOf(u"-->"_s, c + 1);
    if (d < 0) return {kUnreadableTime, kUnreadableTime};
    const qint32 start = millisecondsOf(line.left(a), line.mid(a + 1, b - a - 1), line.mid(b + 1, c - b - 1),
                                        line.mid(c + 1, d - c - 1));
    const qsizetype endStart = d + 3;
    const qsizetype e = line.indexOf(QLatin1Char(':'), endStart);
    const qsizetype f = e < 0 ? -1 : line.indexOf(QLatin1Char(':'), e + 1);
    const qsizetype g = f < 0 ? -1 : line.indexOf(QLatin1Char(','), f + 1);
    if (g < 0) return {start, kUnreadableTime};
    const qint32 end = millisecondsOf(line.mid(endStart, e - endStart), line.mid(e + 1, f - e - 1),
                                      line.mid(f + 1, g - f - 1), line.mid(g + 1));
    return {start, end};
}

namespace {

std::vector<Line> cutLines(QStringView text) {
    std::vector<Line> lines;
    qsizetype start = 0;
    for (qsizetype feed = text.indexOf(QLatin1Char('\n')); feed >= 0; feed = text.indexOf(QLatin1Char('\n'), start)) {
        lines.push_back({start, feed + 1});
        start = feed + 1;
    }
    return lines;
}

QStringView trimLineEnds(QStringView text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    auto isLineEnd = [](QChar c) { return c == u'\n' || c == u'\r' || c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029) || c == u'\f' || c == u'\v'; };
    while (from < to && isLineEnd(text[from])) ++from;
    while (to > from && isLineEnd(text[to - 1])) --to;
    return text.mid(from, to - from);
}

}  // namespace

std::optional<SubRipContent> parsingSrtFileToTimeContent(const QString& text, const CaptionStyle& style,
                                                         TextWidthMeasure measure) {
    const QStringView view(text);
    std::vector<Line> lines = cutLines(view);
    std::vector<qsizetype> timeLines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (isTimeLine(view.mid(lines[i].start, lines[i].end - lines[i].start))) timeLines.push_back(qsizetype(i));
    }
    if (timeLines.empty()) return std::nullopt;
    const qsizetype tail = lines.empty() ? 0 : lines.back().end;
    if (tail < text.size()) lines.push_back({tail, text.size()});

    SubRipContent content;
    // Every cue end is the same empty caption.
    const CaptionRecord emptyCaption = processingContentTag(QString(), CaptionFormat::SubRip, style, measure);
    const qsizetype lastLine = qsizetype(lines.size()) - 1;
    for (std::size_t k = 0; k < timeLines.size(); ++k) {
        const qsizetype t = timeLines[k];
        // Two lines (the blank separator and the next cue's number) stand
        // between a cue's text and the next time line.
        const qsizetype last = k + 1 < timeLines.size() ? timeLines[k + 1] - 3 : lastLine;
        QStringView cue;
        if (last > t) {
            const qsizetype from = lines[std::size_t(t + 1)].start;
            cue = trimLineEnds(view.mid(from, lines[std::size_t(last)].end - from));
        }
        const Line& timeLine = lines[std::size_t(t)];
        const std::array<qint32, 2> times = msecFromTimeLine(view.mid(timeLine.start, timeLine.end - timeLine.start));
        if (times[0] == kUnreadableTime || times[1] == kUnreadableTime) continue;
        content.topdic.insert(QString::number(times[0]),
                              processingContentTag(cue.toString(), CaptionFormat::SubRip, style, measure));
        content.topdic.insert(QString::number(times[1]), emptyCaption);
    }
    // A file whose last time line is its first line has no cue number to read:
    // it reads as 0 rather than failing the whole opening.
    const qsizetype numberLine = timeLines.back() - 1;
    qint32 lastNumber = 0;
    if (numberLine >= 0) {
        const Line& line = lines[std::size_t(numberLine)];
        lastNumber = intValue(view.mid(line.start, line.end - line.start));
    }
    content.lastcuenumber = QString::number(lastNumber);
    const QString blankKey = blankCaptionKey();
    if (!content.topdic.contains(blankKey))
        content.topdic.insert(blankKey, processingContentTag(u" "_s, CaptionFormat::SubRip, style, measure));
    return content;
}

}  // namespace captions
