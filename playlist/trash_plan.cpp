/*
 * Works out a move to the Trash without moving anything, and edits the playlist arrays afterwards.
 * planTrashMove first sorts the played rows into moving and refused ones, then uses the finished
 * list of moving rows to pick the continuation and to find captions that must stay. File access
 * goes through the callbacks in TrashAccess, so the plan itself holds only URLs, rows and a count.
 * The plan's rows are valid only as long as the playlist is unchanged.
 */
#include "playlist/trash_plan.h"

#include "platform/localized.h"
#include "subtitles/caption_formats.h"

#include <QSet>
#include <algorithm>

namespace {

// The caption paths of the entries that stay: a caption they share with a
// moving video stays with them.
QSet<QString> captionsOfStayingEntries(const PlayListArrays& plist1, const QList<int>& movingRows,
                                       const TrashAccess& access) {
    QSet<QString> paths;
    for (int row = 0; row < plist1.count(); ++row) {
        if (movingRows.contains(row)) continue;
        for (const QString& type : captions::captionFileTypes())
            for (const CaptionCandidate& candidate : access.captionFiles(plist1.playList().at(row), type))
                paths.insert(candidate.url.path());
    }
    return paths;
}

void addCaptionFiles(TrashPlan& plan, const QUrl& movie, const QSet<QString>& staying, const TrashAccess& access) {
    for (const QString& type : captions::captionFileTypes()) {
        for (const CaptionCandidate& candidate : access.captionFiles(movie, type)) {
            // Tested before the access check, so a caption that stays because it is shared does
            // not count as refused.
            if (staying.contains(candidate.url.path())) continue;
            if (!access.mayTouchCaption(candidate.url)) {
                ++plan.refused;
                continue;
            }
            appendUniqueByPath(plan.captions, candidate.url);
        }
    }
}

QString refusedSuffix(int refused) {
    if (refused <= 0) return QString();
    return localized(QStringLiteral("NOTMOVEDSDBOXCONTNB")).arg(refused);
}

}  // namespace

std::optional<int> continuationRow(int count, int indexPlay, const QList<int>& movingRows) {
    // The size test relies on movingRows holding no row twice; when every row moves there is
    // nothing to go on with.
    if (!movingRows.contains(indexPlay) || movingRows.size() >= count) return std::nullopt;
    // With 5 rows, row 2 playing and rows 2 and 3 moving, this finds row 4. If row 4 moves too,
    // the loop below finds row 1.
    for (int row = indexPlay + 1; row < count; ++row)
        if (!movingRows.contains(row)) return row;
    for (int row = indexPlay - 1; row >= 0; --row)
        if (!movingRows.contains(row)) return row;
    return std::nullopt;
}

TrashPlan planTrashMove(const PlaylistModel& model, const TrashAccess& access) {
    TrashPlan plan;
    const PlayListArrays& plist1 = model.plist1;
    for (int row = 0; row < plist1.count(); ++row) {
        if (!plist1.playDone().at(row)) continue;
        const QUrl& url = plist1.playList().at(row);
        if (!access.mayTouchVideo(url)) {
            ++plan.refused;
            continue;
        }
        plan.movies.append(url);
        // Kept in step with movies: the same position in both lists means the same entry, which is
        // how moved files are traced back to their rows.
        plan.indexes.append(row);
    }
    // The refused count is already filled in here, so the caller can still tell why nothing moves.
    if (plan.movies.isEmpty()) return plan;
    if (const std::optional<int> row =
            continuationRow(static_cast<int>(plist1.count()), model.current.indexPlay, plan.indexes))
        plan.continuation = plist1.playList().at(*row);
    // An empty std::function throws when called; without this callback the plan simply has no
    // captions.
    if (!access.captionFiles) return plan;
    // Needs the complete list of moving rows. A played entry that was refused is not in it, so it
    // counts as staying and keeps its captions.
    const QSet<QString> staying = captionsOfStayingEntries(plist1, plan.indexes, access);
    for (const QUrl& movie : plan.movies) addCaptionFiles(plan, movie, staying, access);
    return plan;
}

void removeEntries(PlayListArrays& plist1, QList<int> rows) {
    // Highest row first, so a removal does not shift the rows still to go: taking out row 1 before
    // row 3 would leave the old row 3 at 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // unique drops only neighbouring equals and so needs the sort. A row listed twice would
    // otherwise also take out the entry that slid into its place.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        if (row >= 0 && row < plist1.count()) plist1.removeAt(row);
}

QString trashQuestionText(int movies, int captions, int refused) {
    const QString text = captions == 0
                             ? localized(QStringLiteral("MOVETOTRASHCONTN")).arg(movies)
                             : localized(QStringLiteral("MOVETOTRASHCONTS")).arg(QString::number(movies),
                                                                                 QString::number(captions));
    return text + refusedSuffix(refused);
}

QString nothingMovableText(int refused) {
    return localized(QStringLiteral("NOTMOVEDSDBOXCONT")) + refusedSuffix(refused);
}
