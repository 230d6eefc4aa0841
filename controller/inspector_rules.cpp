/*
 * Turns track maps, file figures and playback statistics into the inspector's text lines, and
 * computes the sound list's height and starting row. The functions keep no state between calls;
 * values arrive as arguments and text widths come from a caller's function. Video and sound lines
 * are cut by fixed character counts, the name line by measured width.
 */
#include "controller/inspector_rules.h"

#include "controller/display_name.h"
#include "controller/iso639_codes.h"

#include <algorithm>

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// Video line: longer than this keeps its first and last characters.
constexpr int kVideoLineLimit = 47;
constexpr int kVideoLineHead = 33;
constexpr int kVideoLineTail = 11;
// Sound row: the same head and tail, a little shorter limit.
constexpr int kSoundRowLimit = 45;
constexpr int kSoundRowHead = 33;
constexpr int kSoundRowTail = 11;

// Content height: the format lines, one row of the sound list and a margin;
// every further track adds one 16-point row.
constexpr int kFormatLinesHeight = 123;
constexpr int kSoundRowHeight = 14;
constexpr int kSoundRowPitch = 16;
constexpr int kBottomMargin = 10;

// The name line is 330 points wide; a shortened name keeps 18 characters of
// its end and gives up 23 of the average-width budget to the ellipsis and
// the end.
constexpr double kNameLineWidth = 330.0;
constexpr int kNameBudgetTaken = 23;
constexpr int kNameTail = 18;

const QString kUndetermined = QStringLiteral("Undetermined");

}  // namespace

QString frameRateText(double fps, double tbr) {
    const double rate = fps > 0.0 ? fps : tbr;
    QString text = QString::asprintf("%.3f", rate);
    // The mark compares exactly: fps 25 with tbr 50 gives 25.000", fps 24 with tbr 25 gives
    // 24.000'. The division is reached only when the rate is a positive fps, since the tbr
    // fallback equals tbr.
    if (rate != tbr) text += (tbr / rate == 2.0) ? QLatin1Char('"') : QLatin1Char('\'');
    return text;
}

QString bitRateText(qint64 fileSizeBytes, double durationSec) {
    // Decimal megabits of the whole file, all tracks included: 1,500,000,000 bytes are 12,000
    // megabits, or 2.000 Mbps over 6,000 seconds.
    const double megabits = static_cast<double>(fileSizeBytes) * 8.0 / 1000.0 / 1000.0;
    return QString::asprintf("%.3f Mbps", durationSec > 0.0 ? megabits / durationSec : 0.0);
}

QString shortenedInMiddle(const QString& text, int limit, int head, int tail) {
    if (text.size() <= limit) return text;
    // A cut text has head + 1 + tail characters, here 33 + 1 + 11 = 45. A limit below that sum
    // would let the cut lengthen a text.
    return text.left(head) + kEllipsis + text.right(tail);
}

QString videoFormatText(const QVariantMap& videoTrack) {
    const QString text = QStringLiteral("%1, ").arg(videoTrack.value(QStringLiteral("codecname")).toString()) +
                         QString::asprintf("%d x ", videoTrack.value(QStringLiteral("width")).toInt()) +
                         QString::asprintf("%d, ", videoTrack.value(QStringLiteral("height")).toInt()) +
                         videoTrack.value(QStringLiteral("pixelformat")).toString();
    return shortenedInMiddle(text, kVideoLineLimit, kVideoLineHead, kVideoLineTail);
}

QString shortenedSoundTrackText(const QString& text) {
    return shortenedInMiddle(text, kSoundRowLimit, kSoundRowHead, kSoundRowTail);
}

QStringList sortedAudioTrackKeys(const QVariantMap& tracks) {
    QStringList keys = tracks.value(QStringLiteral("audiotrack")).toMap().keys();
    // The map yields its keys in string order, with "10" before "2", so they are compared as
    // numbers. Keys that are not numbers count as 0 and keep their relative order.
    std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return keys;
}

namespace {
// A track title longer than this is cut: the inspector line has room for far less.
constexpr qsizetype kMaxTrackTitleLength = 120;
}  // namespace

// The file's title for a track, on one line, without control characters, bounded.
QString readableTrackTitle(const QString& title) {
    QString text;
    // Control characters become spaces first, so that simplified() can merge them with the
    // surrounding blanks; the length limit then applies to the collapsed text.
    for (const QChar c : title) text += c.category() == QChar::Other_Control ? QLatin1Char(' ') : c;
    return text.simplified().left(kMaxTrackTitleLength);
}

QString formatStringOfAudioTrack(const QVariantMap& audioTrack, const ISO639Tables& tables) {
    QString text;
    for (const char* key : {"codecname", "channel", "sampleformat"})
        text += audioTrack.value(QString::fromLatin1(key)).toString() + QStringLiteral(", ");
    text += QString::asprintf("%.1f kHz", audioTrack.value(QStringLiteral("samplerate")).toDouble() / 1000.0);
    const QString language = validStringOfISO639Code(tables, audioTrack.value(QStringLiteral("language")).toString(),
                                                     QStringLiteral("human"));
    // Without a usable language the title follows a comma instead of a dash, as it then has no
    // language to qualify.
    const bool hasLanguage = !language.isNull() && language != kUndetermined;
    if (hasLanguage) text += QStringLiteral(", ") + language;
    const QString title = readableTrackTitle(audioTrack.value(QStringLiteral("title")).toString());
    if (!title.isEmpty()) text += (hasLanguage ? QStringLiteral(" — ") : QStringLiteral(", ")) + title;
    return text;
}

int soundListContentHeight(int trackCount) {
    const int furtherRows = std::max(trackCount - 1, 0);
    // One track, or none, gives 123 + 14 + 10 = 147; three tracks add two pitches of 16 for 179.
    return kFormatLinesHeight + kSoundRowHeight + kSoundRowPitch * furtherRows + kBottomMargin;
}

int soundListTopOffset() { return kFormatLinesHeight; }

SoundRowChoice soundRowForStoredIndex(int reOpenAudioIdx, int rowCount) {
    // A negative or too large index falls back to row 0 with the flag set, and so does an empty
    // list, where row 0 does not exist.
    if (reOpenAudioIdx < 0 || reOpenAudioIdx >= rowCount) return {0, true};
    return {reOpenAudioIdx, false};
}

QString inspectorNameText(const QString& name, const std::function<double(const QString&)>& widthOf) {
    const QString text = nameWithoutExtension(name);
    const double width = widthOf(text);
    if (width <= kNameLineWidth || text.isEmpty()) return text;
    const int fitting = static_cast<int>(kNameLineWidth / (width / static_cast<double>(text.size())));
    // 60 characters over 600 points average 10, so 33 fit and the head keeps 10. Wide glyphs can
    // push the difference below zero, and left() with a negative count would return the whole
    // text. The result is not measured again.
    const int head = std::max(fitting - kNameBudgetTaken, 0);
    return text.left(head) + kEllipsis + text.right(kNameTail);
}

QString statisticsText(const PlaybackStatistics::Figures& figures) {
    constexpr double kMillisecondsPerSecond = 1000.0;
    QString text = QString::asprintf("%lld shown \u00b7 %lld late \u00b7 A/V %.0f/%.0f ms",
                                     static_cast<long long>(figures.presented),
                                     static_cast<long long>(figures.droppedLate),
                                     figures.meanDistanceSec * kMillisecondsPerSecond,
                                     figures.maxDistanceSec * kMillisecondsPerSecond);
    // Gaps appear only once there are some; the distances above are converted from seconds and
    // rounded to whole milliseconds.
    if (figures.silentCallbacksWhileAudioDue > 0)
        text += QString::asprintf(" \u00b7 %lld gaps", static_cast<long long>(figures.silentCallbacksWhileAudioDue));
    return text;
}
