/*
 * Caption lookup, styling and diagnostic text for a set whose per-entry lists run in parallel, so
 * one index names the same entry in each. A lookup goes from entry to sorted position to time key
 * to record.
 */
#include "subtitles/my_subtitle.h"

#include "subtitles/markup_styling.h"

#include <QDebug>

void MySubtitle::setFNamePF(const QString& name) {
    fnamePF_ = name.isEmpty() ? QStringLiteral("Helvetica") : name;
}

QList<QUrl> MySubtitle::successSubtitleFileURLs() const {
    QList<QUrl> urls;
    for (int i = 0; i < count(); ++i)
        if (subtitleErrors().at(i) == kErrorLoaded) urls.append(subtitleFileURLs().at(i));
    return urls;
}

// The returned pointer refers into the entry's own dictionary, so do not keep it across changes to
// that dictionary.
const CaptionRecord* MySubtitle::captionRecordAt(qint64 entry, qint32 sortedIdx) const {
    // Both indexes are checked before at(), which requires a position in range.
    if (!entries_.isValidIndex(entry)) return nullptr;
    const SortedKeys& sorted = subtitleSorteds().at(entry);
    if (sortedIdx < 0 || sortedIdx >= sorted.size()) return nullptr;
    const TimeCodeDictionary& dictionary = subtitleTCDics().at(entry);
    const auto found = dictionary.constFind(sorted.keys.at(sortedIdx));
    return found == dictionary.cend() ? nullptr : &found.value();
}

// Only the bold and default-colour preferences reach the styling; font name, size, spacing and
// margin do not.
CaptionRecord MySubtitle::processingContentTag(const QString& content, captions::CaptionFormat type) const {
    return captions::processingContentTag(content, type, style());
}

QString MySubtitle::dumpText() const {
    QString text;
    for (int i = 0; i < count(); ++i) {
        // One arg() call fills all nine markers together, so a "%20" inside a URL is not taken for
        // a marker.
        text += QStringLiteral("\n\n\u2192[%1]\n[ftype: %2][ptype: %3][error: %4][order: %5][lang: %6]"
                               "[tccount: %7][stcount: %8][delay: %9]")
                    .arg(subtitleFileURLs().at(i).toString(), subtitleFileTypes().at(i), subtitlePathTypes().at(i),
                         subtitleErrors().at(i), subtitleOrders().at(i), subtitleLangs().at(i),
                         QString::number(subtitleTCDics().at(i).size()),
                         QString::number(subtitleSorteds().at(i).size()), QString::number(subtitleDelays().at(i)));
    }
    text += QStringLiteral("\n\n\u2192[bold: %1][dftc: %2][intd: %3]")
                .arg(int(boldPF_))
                .arg(int(isDefaultColor_))
                .arg(int(isIntegrated_));
    return text;
}

// Without noquote() the log would show the line breaks escaped.
void MySubtitle::dump() const { qInfo().noquote() << dumpText(); }
