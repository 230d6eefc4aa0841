/*
 * Collects the bookmarks in document order, sorts them by time and then picks the ones to offer.
 * Filtering comes after the sort, so the count limit and the duplicate check both favour the
 * newest entries.
 */
#include "window/recent_videos.h"

#include <QDateTime>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

// The name the player writes into its bookmarks' application lists.
const QString kApplicationName = QStringLiteral("Zembrix");
// Bookmarks read before the rest of a huge list is ignored.
constexpr int kMaxBookmarksRead = 10000;

struct Bookmark {
    QUrl url;
    QDateTime modified;
    bool isOurs = false;
};

}  // namespace

QList<QUrl> recentVideosFromXbel(const QByteArray& xbel, int maxCount) {
    QList<Bookmark> bookmarks;
    QXmlStreamReader reader(xbel);
    // atEnd() also turns true on a parse error, which ends the loop with the bookmarks gathered so
    // far.
    while (!reader.atEnd() && bookmarks.size() < kMaxBookmarksRead) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        if (reader.name() == QLatin1String("bookmark")) {
            const QUrl url(reader.attributes().value(QLatin1String("href")).toString());
            const QDateTime modified =
                QDateTime::fromString(reader.attributes().value(QLatin1String("modified")).toString(), Qt::ISODate);
            // Starts unmarked: the application elements nested in a bookmark arrive later in the
            // stream and mark it through last().
            bookmarks.append({url, modified, false});
        } else if (reader.name() == QLatin1String("application") && !bookmarks.isEmpty() &&
                   reader.attributes().value(QLatin1String("name")) == kApplicationName) {
            bookmarks.last().isOurs = true;
        }
    }
    // Stable, so bookmarks with equal times keep their order in the list.
    std::stable_sort(bookmarks.begin(), bookmarks.end(),
                     [](const Bookmark& a, const Bookmark& b) { return a.modified > b.modified; });
    QList<QUrl> videos;
    for (const Bookmark& bookmark : bookmarks) {
        if (videos.size() >= maxCount) break;
        if (bookmark.isOurs && bookmark.url.isLocalFile() && !videos.contains(bookmark.url)) videos.append(bookmark.url);
    }
    return videos;
}
