/*
 * Builds the display fields of group rows and file rows from the playlist model. fileRowFields
 * checks the row, then either rebuilds the cell from its cache item or makes it in full, asking
 * the callbacks for captions and storing the result for later. Selection, name and play mark are
 * worked out afresh on both paths, so they follow the model even when the rest is cached. The
 * cache belongs to the caller and is keyed by row number, not by entry: after a reorder, an item
 * describes the entry that stood there before until a full build replaces it.
 */
#include "playlist/playlist_row_content.h"

#include "playlist/play_sequencing.h"
#include "subtitles/caption_formats.h"

#include <QFileInfo>

namespace {

const QString kName = QStringLiteral("Name");
const QString kType = QStringLiteral("Type");
const QString kSize = QStringLiteral("Size");
const QString kPerc = QStringLiteral("Perc");
const std::array<QString, kCaptionLabelCount> kSubKeys = {QStringLiteral("Sub1"), QStringLiteral("Sub2"),
                                                          QStringLiteral("Sub3"), QStringLiteral("Sub4")};
// Caption results per type that reach a box: the first two of each format, in
// the formats' order, as long as boxes are left.
constexpr int kLabelsPerType = 2;
// Path types beginning with this letter were found through a Blu-ray copy's structure.
constexpr QChar kDiscStructurePathType = u'b';

// The map holds plain text, so a missing value is written as kCachedNone and fromCache turns it
// back into none. An empty text stays a value.
QString cachedText(const std::optional<QString>& value) { return value.value_or(kCachedNone); }

std::optional<QString> fromCache(const QVariantMap& item, const QString& key) {
    const QString text = item.value(key).toString();
    if (text == kCachedNone || !item.contains(key)) return std::nullopt;
    return text;
}

// Fifteen significant digits keep the fraction precise as text, which cellFraction later parses
// back into a number.
QString fractionText(double fraction) { return QString::number(fraction, 'g', 15); }

std::optional<QString> sizeText(const PlayListArrays& plist1, int row) {
    if (row >= plist1.playSize().size()) return std::nullopt;
    const QString& size = plist1.playSize().at(row);
    if (size == kMissingFileSize) return std::nullopt;
    return size;
}

void fillCaptionLabelsOfOtherRow(PlaylistCellFields& cell, const FileRowSources& sources, const QUrl& url,
                                 bool longest) {
    // Both callbacks are needed, one to find the captions and one to name them; without either the
    // labels stay empty.
    if (!sources.captionFiles || !sources.captionLabel) return;
    const QStringList& types = captions::captionFileTypes();
    // Each type owns a fixed pair of boxes, so with four boxes only the first two types are
    // queried and later ones cost no file system access.
    for (int t = 0; t < types.size() && (t + 1) * kLabelsPerType <= kCaptionLabelCount; ++t) {
        const QList<CaptionCandidate> found = sources.captionFiles(url, types[t]);
        for (int k = 0; k < kLabelsPerType && k < found.size(); ++k) {
            // A skipped candidate leaves its own box empty: the next one does not move up, and no
            // third candidate is tried in its place.
            if (!longest && found.at(k).ptype.startsWith(kDiscStructurePathType)) continue;
            // The second type's first caption (t = 1, k = 0) goes to index 2, whatever the first
            // type found.
            cell.myFileSubs[std::size_t(t * kLabelsPerType + k)] = sources.captionLabel(types[t], found.at(k).ptype);
        }
    }
}

void fillCaptionLabelsOfCurrentRow(PlaylistCellFields& cell, const FileRowSources& sources, bool longest) {
    if (!sources.loadedCaptionLabels) return;
    // The current entry takes its labels from the loaded caption set, so captionFiles is not
    // called for it. A list shorter than the boxes leaves the remaining ones empty.
    const std::optional<QStringList> labels = sources.loadedCaptionLabels(longest);
    if (!labels) return;
    for (int i = 0; i < kCaptionLabelCount && i < labels->size(); ++i) cell.myFileSubs[i] = labels->at(i);
}

// Step 8 of a full build: the fraction the cell shows and the one it caches.
void fillPlayedFraction(PlaylistCellFields& cell, const FileRowSources& sources, int row, bool current,
                        QString& cachedPerc) {
    cachedPerc = kCachedNone;
    // The fraction is computed from the size, so a row without one shows and caches none.
    if (!cell.myFileSize) return;
    const double fraction = playedFraction(sources.model.plist1.playTime().at(row), *cell.myFileSize);
    // The current row prefers the timer's fraction and falls back to the stored play time. Its
    // cached value stays none, because the fraction changes while the entry plays.
    if (current) {
        const double live = sources.currentPlayPercentage;
        cell.myFileQuater = fractionText(live != kNoPlayPercentage ? live : fraction);
        return;
    }
    // A negative fraction counts as unknown here: the cell shows none and the cache records none.
    if (fraction >= 0.0) {
        cell.myFileQuater = fractionText(fraction);
        cachedPerc = *cell.myFileQuater;
    }
}

void storeCacheItem(QVariantMap& cache, int row, const PlaylistCellFields& cell, const QString& cachedPerc) {
    QVariantMap item;
    item.insert(kName, cachedText(cell.myFileName));
    item.insert(kType, cachedText(cell.myFileType));
    for (int i = 0; i < kCaptionLabelCount; ++i) item.insert(kSubKeys[i], cachedText(cell.myFileSubs[i]));
    item.insert(kSize, cachedText(cell.myFileSize));
    item.insert(kPerc, cachedPerc);
    // Inserting replaces an earlier item of the same row, so a full build also refreshes the
    // cache.
    cache.insert(QString::number(row), item);
}

PlaylistCellFields reusedFileRow(const FileRowSources& sources, int row, const QVariantMap& item, bool selected) {
    const CurrentEntry& current = sources.model.current;
    const PlayListArrays& plist1 = sources.model.plist1;
    PlaylistCellFields cell;
    cell.myFileIsSelected = selected;
    cell.myFileMode = kFileRowMode;
    // The name follows the played flag even from the cache: it costs no file
    // system query, and a row marked done meanwhile must lose its marker.
    cell.myFileName = playlistEntryName(plist1.playList().at(row), plist1.playDone().at(row));
    cell.myFileType = fromCache(item, kType);
    for (int i = 0; i < kCaptionLabelCount; ++i) cell.myFileSubs[i] = fromCache(item, kSubKeys[i]);
    cell.myFileSize = fromCache(item, kSize);
    // The timer's fraction is used here because a full build stores none for the current row. The
    // other rows show the fraction computed when their item was stored.
    if (row == current.indexPlay) {
        cell.myFilePlay = kPlayMark;
        cell.myFileQuater = fractionText(sources.currentPlayPercentage);
    } else {
        cell.myFileQuater = fromCache(item, kPerc);
    }
    return cell;
}

PlaylistCellFields fullFileRow(const FileRowSources& sources, int row, bool selected, QVariantMap& cache) {
    const PlaylistModel& model = sources.model;
    const QUrl& url = model.plist1.playList().at(row);
    const bool current = row == model.current.indexPlay;
    const bool longest = isLongestStreamRow(model, row);
    PlaylistCellFields cell;
    cell.myFileIsSelected = selected;
    cell.myFileMode = kFileRowMode;
    cell.myFileName = playlistEntryName(url, model.plist1.playDone().at(row));
    const QString suffix = QFileInfo(url.path()).suffix();
    // An entry ending in "mkv" shows "MKV"; one without an extension gets no type at all, and so
    // no box.
    if (!suffix.isEmpty()) cell.myFileType = suffix.toUpper();
    if (current)
        fillCaptionLabelsOfCurrentRow(cell, sources, longest);
    else
        fillCaptionLabelsOfOtherRow(cell, sources, url, longest);
    // The size has to be set before fillPlayedFraction, which reads it from the cell, and
    // storeCacheItem comes last because it copies the finished fields.
    cell.myFileSize = sizeText(model.plist1, row);
    if (current) cell.myFilePlay = kPlayMark;
    QString cachedPerc;
    fillPlayedFraction(cell, sources, row, current, cachedPerc);
    storeCacheItem(cache, row, cell, cachedPerc);
    return cell;
}

}  // namespace

QString playlistEntryName(const QUrl& url, bool done) {
    // Only the last extension is dropped: "My.Film.mkv" becomes "My.Film".
    const QString name = QFileInfo(url.path()).completeBaseName();
    return done ? name : kNotDoneMarker + name;
}

bool isLongestStreamRow(const PlaylistModel& model, int row) {
    if (!model.stringMaxPlaySize || model.plist1.playSize().isEmpty()) return false;
    // indexOf finds the first match, so when several entries share the largest size only the
    // topmost counts as the longest stream.
    return model.plist1.playSize().indexOf(*model.stringMaxPlaySize) == row;
}

std::optional<PlaylistCellFields> groupRowFields(const GroupList& groups, int row, bool selected) {
    if (row < 0 || row >= groups.openedListTitles.size()) return std::nullopt;
    PlaylistCellFields cell;
    cell.myFileIsSelected = selected;
    cell.myFileMode = kGroupRowMode;
    // The leading spaces push the text to the right, since layoutGroupRow starts the title at x +
    // 5 while the icon covers x + 2 to x + 18.
    cell.myFileTitle = QStringLiteral("     ") + groups.openedListTitles.at(row);
    // Only the first group can stand for individually opened files, and only when there are some;
    // the others are folders.
    const bool fileGroup = row == 0 && !groups.openedVideoFileURLs.isEmpty();
    cell.myFileFolder = fileGroup ? kFileGroupKind : kFolderGroupKind;
    if (row == groups.indexList) cell.myFilePlay = kPlayMark;
    return cell;
}

std::optional<PlaylistCellFields> fileRowFields(const FileRowSources& sources, int row, bool selected,
                                                QVariantMap& cache) {
    const PlayListArrays& plist1 = sources.model.plist1;
    // Both arrays are read at this row by either path, so the row must lie within the shorter of
    // them.
    if (row < 0 || row >= plist1.playList().size() || row >= plist1.playDone().size()) return std::nullopt;
    const QString key = QString::number(row);
    // A row without an item is built in full even while reuse is set, which stores the item that
    // its next refresh is served from.
    if (sources.reuse && cache.contains(key)) return reusedFileRow(sources, row, cache.value(key).toMap(), selected);
    return fullFileRow(sources, row, selected, cache);
}
