// Which entries are shown: first ("f"), second ("s"), optionally merged into one
// block ("integrated"); the identity texts that save a choice per movie and the
// kind texts that carry it to another movie of a playlist; the list labels.
#include "subtitles/my_subtitle.h"

#include "platform/exception_log.h"
#include "platform/localized.h"

#include <QFileInfo>

namespace {

// What toggleRow returns unless a third row pushes the first one out; it also comes back when a
// row was simply chosen or unchosen.
const QString kNothingChanged = QStringLiteral("-100");
// SAMI classes chosen first when nothing was saved.
const QString kKoreanClass = QStringLiteral("KRCC");
const QString kKoreanClassAlternative = QStringLiteral("KOCC");

}  // namespace

// The order matters to toggleRow, which reads element 0 as the first caption and element 1 as the
// second. The integrated row has no entry behind it; its number is count(), one past the last
// entry.
std::vector<qint64> MySubtitle::matrixSelecteds(bool withIntegratedRow) const {
    std::vector<qint64> rows;
    if (fstOrderIdx_ != kNoOrderIdx) rows.push_back(fstOrderIdx_);
    if (sndOrderIdx_ != kNoOrderIdx) rows.push_back(sndOrderIdx_);
    if (withIntegratedRow && isIntegrated_) rows.push_back(count());
    return rows;
}

// Clicking a chosen row drops it, clicking another adds it, and at most two stay chosen. The order
// marks in the entries and the two indexes are changed together and must agree. With rows 2 and 5
// chosen, toggling 7 leaves 5 first and 7 second and returns "unsel2", so the caller learns which
// row was dropped.
QString MySubtitle::toggleRow(qint64 row) {
    QString result = kNothingChanged;
    guardBody(QStringLiteral("t...r..."), [&] {
        const qint64 n = count();
        if (n == 0 || row < 0 || row > n) return;
        // The row after the last entry only flips the merging flag; the chosen entries stay as
        // they are. It has to be handled before the row is used as an entry index.
        if (row == n) {
            isIntegrated_ = !isIntegrated_;
            return;
        }
        const int r = int(row);
        // Asked for without the integrated row, so the size is the number of chosen entries and
        // picks the case below.
        const std::vector<qint64> selected = matrixSelecteds(false);
        if (selected.empty()) {
            entries_.setOrder(r, kOrderFirst);
            fstOrderIdx_ = r;
            sndOrderIdx_ = kNoOrderIdx;
        } else if (selected.size() == 1) {
            const int a = int(selected[0]);
            if (a == r) {
                entries_.setOrder(r, kOrderNone);
                fstOrderIdx_ = sndOrderIdx_ = kNoOrderIdx;
            } else {
                entries_.setOrder(r, kOrderSecond);
                fstOrderIdx_ = a;
                sndOrderIdx_ = r;
            }
        } else {
            const int a = int(selected[0]);
            const int b = int(selected[1]);
            if (a == r) {
                entries_.setOrder(r, kOrderNone);
                // When the first caption is dropped the second takes its place, so a single
                // remaining choice is the first one.
                entries_.setOrder(b, kOrderFirst);
                fstOrderIdx_ = b;
                sndOrderIdx_ = kNoOrderIdx;
            } else if (b == r) {
                entries_.setOrder(r, kOrderNone);
                fstOrderIdx_ = a;
                sndOrderIdx_ = kNoOrderIdx;
            } else {
                // A third row: the old first goes, the old second moves up.
                entries_.setOrder(a, kOrderNone);
                entries_.setOrder(b, kOrderFirst);
                entries_.setOrder(r, kOrderSecond);
                fstOrderIdx_ = b;
                sndOrderIdx_ = r;
                result = QStringLiteral("unsel%1").arg(a);
            }
        }
    });
    return result;
}

// Joins base name, extension, format type, path type and language. The language part tells apart
// the entries that one SAMI file gives for its classes. An index outside the entries gives an
// empty text.
QString MySubtitle::fullKey(qint64 entry) const {
    if (!entries_.isValidIndex(entry)) return QString();
    const int i = int(entry);
    const QFileInfo file(subtitleFileURLs().at(i).toLocalFile());
    return QStringList{file.completeBaseName(), file.suffix().toLower(), subtitleFileTypes().at(i),
                       subtitlePathTypes().at(i), subtitleLangs().at(i)}
        .join(kFullKeySeparator);
}

// Leaves out the movie's base name, so the rest can match captions of another movie. Parts are
// taken from the end, which keeps a prefix at the front out of the result: extension "smi", type
// "t", path type "v" and language "KRCC" give "smi.t.v.KRCC. " with a trailing blank. Fewer than
// four parts give a single blank.
QString MySubtitle::stringFromLastFourComponentsInFullKey(const QString& fullKey) {
    const QStringList parts = fullKey.split(kFullKeySeparator);
    if (parts.size() < 4) return QStringLiteral(" ");
    QString kind = QStringLiteral(" ");
    for (qsizetype i = parts.size() - 1; i >= parts.size() - 4; --i) kind = parts.at(i) + QLatin1Char('.') + kind;
    return kind;
}

// Both sides go through the same shortening in playlist form, so they compare like with like.
// Several entries can then be of one kind; the lowest index wins. No match gives -1.
int MySubtitle::indexOfMatch(const QString& saved, bool playlistForm) const {
    const QString wanted = playlistForm ? stringFromLastFourComponentsInFullKey(saved) : saved;
    for (int i = 0; i < count(); ++i) {
        const QString key = fullKey(i);
        if ((playlistForm ? stringFromLastFourComponentsInFullKey(key) : key) == wanted) return i;
    }
    return -1;
}

// Whichever of the two class names stands earlier in the entries wins: with KOCC at 1 and KRCC at
// 3, entry 1 is chosen. Failing both, the first entry that loaded is taken, then row 0, which
// toggleRow ignores when there are no entries.
void MySubtitle::selectDefault() {
    int chosen = subtitleLangs().indexOf(kKoreanClass);
    const int alternative = int(subtitleLangs().indexOf(kKoreanClassAlternative));
    if (alternative >= 0 && (chosen < 0 || alternative < chosen)) chosen = alternative;
    if (chosen < 0) chosen = int(subtitleErrors().indexOf(kErrorLoaded));
    toggleRow(chosen < 0 ? 0 : chosen);
}

// Replays the saved texts as toggles, so it counts on no entry being chosen yet; toggling a chosen
// row would drop it. The first text alone decides whether the whole list is read in playlist form.
void MySubtitle::setOrders(const QStringList& saved) {
    guardBody(QStringLiteral("s...o..."), [&] {
        if (!saved.isEmpty()) {
            const bool playlistForm = saved.first().startsWith(kPlaylistKeyPrefix);
            const int first = indexOfMatch(saved.first(), playlistForm);
            if (first >= 0) toggleRow(first);
            if (saved.size() > 1) {
                const int second = indexOfMatch(saved.at(1), playlistForm);
                if (second >= 0) toggleRow(second);
            }
            if (saved.size() == 3) toggleRow(count());
            // Saved texts that match no entry leave nothing chosen, and the default applies as if
            // nothing had been saved.
            if (fstOrderIdx_ != kNoOrderIdx) return;
        }
        selectDefault();
    });
}

QStringList MySubtitle::reOpenSubtitleIdxs() const {
    QStringList saved;
    if (fstOrderIdx_ != kNoOrderIdx) saved.append(fullKey(fstOrderIdx_));
    if (sndOrderIdx_ != kNoOrderIdx) saved.append(fullKey(sndOrderIdx_));
    if (isIntegrated_) saved.append(kIntegratedWord);
    return saved;
}

// The prefix makes setOrders compare by kind instead of by full key.
QStringList MySubtitle::cofIdxsFromReOpenSubtitleIdxs(const QStringList& saved) {
    QStringList prefixed;
    for (const QString& text : saved) prefixed.append(kPlaylistKeyPrefix + text);
    return prefixed;
}

// A label's position is the row number toggleRow expects, so failed entries are listed too and the
// merging label comes last, at count(). It is offered only from two entries on.
QStringList MySubtitle::matrixLabels() const {
    QStringList labels;
    for (int i = 0; i < count(); ++i) {
        const QString& error = subtitleErrors().at(i);
        const QString detail = error != kErrorLoaded ? humanReadableError(error) : humanReadableLang(subtitleLangs().at(i));
        labels.append(humanReadableFType(subtitleFileTypes().at(i), subtitlePathTypes().at(i)) +
                      QStringLiteral(", ") + detail);
    }
    if (count() >= 2) labels.append(localized(QStringLiteral("UNIFY")));
    return labels;
}

// Gives one label per file, not per entry: a SAMI file with two classes is two entries with one
// path, and the first of them supplies the label and the error mark.
QStringList MySubtitle::playlistLabels(bool includeDiscNamed) const {
    QStringList labels;
    QStringList labelledPaths;
    for (int i = 0; i < count(); ++i) {
        const QString& pathType = subtitlePathTypes().at(i);
        if (!includeDiscNamed && pathType.startsWith(QLatin1Char('b'))) continue;
        const QString path = subtitleFileURLs().at(i).toLocalFile();
        if (labelledPaths.contains(path)) continue;
        labelledPaths.append(path);
        const QString mark = subtitleErrors().at(i) != kErrorLoaded ? QStringLiteral("?") : QString();
        labels.append(humanReadableFType(QFileInfo(path).suffix().toLower(), pathType) + mark);
    }
    return labels;
}
