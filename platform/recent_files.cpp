/*
 * Rewrites the desktop's recent list as text, without an XML parser. addToRecentFiles loads the
 * list or starts from an empty one, cuts out the file's old entry, puts a new one before the
 * closing tag and saves the whole. Each early return comes before the save is committed, so a
 * failure leaves the old list in place.
 */
#include "platform/recent_files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr int kMaximumListBytes = 16 * 1024 * 1024;  // a larger list is not ours to rewrite

const QByteArray kEmptyList =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\"\n"
    "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
    ">\n"
    "</xbel>\n";

QByteArray xmlEscaped(const QString& text) {
    // toHtmlEscaped leaves the apostrophe alone. It is replaced afterwards, since the other order
    // would escape the ampersand of its entity a second time.
    return text.toHtmlEscaped().replace(u'\'', QStringLiteral("&apos;")).toUtf8();
}

QByteArray bookmarkElement(const QUrl& url, const QString& mimeType, const QByteArray& added) {
    const QByteArray now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
    const QByteArray href = xmlEscaped(QString::fromUtf8(url.toEncoded()));
    // A refreshed entry keeps its first "added" stamp, while "modified" and "visited" move to now.
    return "  <bookmark href=\"" + href + "\" added=\"" + (added.isEmpty() ? now : added) + "\" modified=\"" + now +
           "\" visited=\"" + now +
           "\">\n"
           "    <info>\n"
           "      <metadata owner=\"http://freedesktop.org\">\n"
           "        <mime:mime-type type=\"" +
           xmlEscaped(mimeType) +
           "\"/>\n"
           "        <bookmark:applications>\n"
           "          <bookmark:application name=\"Zembrix\" exec=\"&apos;zembrix %u&apos;\" modified=\"" +
           now +
           "\" count=\"1\"/>\n"
           "        </bookmark:applications>\n"
           "      </metadata>\n"
           "    </info>\n"
           "  </bookmark>\n";
}

// Removes the entry for href, returning its "added" stamp so that it survives.
QByteArray takeExistingEntry(QByteArray& list, const QByteArray& href) {
    // The closing quote belongs to the search, so "a.mk" does not match an entry for "a.mkv".
    const qsizetype start = list.indexOf("<bookmark href=\"" + href + "\"");
    if (start < 0) return {};
    const qsizetype end = list.indexOf("</bookmark>", start);
    if (end < 0) return {};
    QByteArray added;
    const qsizetype addedAt = list.indexOf("added=\"", start);
    // A stamp found past the end of this entry belongs to a later bookmark and must not be taken
    // over.
    if (addedAt >= 0 && addedAt < end) {
        const qsizetype valueStart = addedAt + 7;
        added = list.mid(valueStart, list.indexOf('"', valueStart) - valueStart);
    }
    // The cut starts at the beginning of the line, so the indentation goes too. With no newline
    // before it, lastIndexOf gives -1 and the cut starts at 0.
    qsizetype lineStart = list.lastIndexOf('\n', start) + 1;
    qsizetype lineEnd = end + static_cast<qsizetype>(qstrlen("</bookmark>"));
    if (lineEnd < list.size() && list[lineEnd] == '\n') ++lineEnd;
    list.remove(lineStart, lineEnd - lineStart);
    return added;
}

}  // namespace

QString recentFilesPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("recently-used.xbel"));
}

bool addToRecentFiles(const QUrl& fileUrl, const QString& mimeType) {
    if (!fileUrl.isLocalFile()) return false;
    const QString path = recentFilesPath();
    QByteArray list = kEmptyList;
    QFile existing(path);
    if (existing.exists()) {
        if (existing.size() > kMaximumListBytes || !existing.open(QIODevice::ReadOnly)) return false;
        list = existing.readAll();
        existing.close();
    }
    const qsizetype closing = list.lastIndexOf("</xbel>");
    if (!list.contains("<xbel") || closing < 0) return false;  // not a list we understand: leave it alone

    // Must be encoded and escaped exactly as bookmarkElement does it, because the old entry is
    // found by comparing bytes.
    const QByteArray href = xmlEscaped(QString::fromUtf8(fileUrl.toEncoded()));
    const QByteArray added = takeExistingEntry(list, href);
    // The closing tag is looked up again because removing the old entry may have moved it since
    // the first search.
    list.insert(list.lastIndexOf("</xbel>"), bookmarkElement(fileUrl, mimeType, added));

    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(list);
    // commit also fails when an earlier write did, so the result of write needs no check of its
    // own.
    return out.commit();
}
