/*
 * Tests whether a path is a regular file, and rebuilds the path at which a caption was looked for.
 * The rebuilding works on strings alone: the path type picks folder and base name, and the type
 * becomes the extension. It does not check that the result exists, so callers test that with
 * isTrashableFile.
 */
#include "playlist/trash_files.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The where folder's caption folder and the folder a Blu-ray copy's name stands before.
const QString kCaptionFolderName = QStringLiteral("Zembrix");
const QString kDiscFolder = QStringLiteral("BDMV");

QString discName(const QString& moviePath) {
    const QStringList components = moviePath.split(u'/', Qt::SkipEmptyParts);
    const qsizetype at = components.indexOf(kDiscFolder);
    // "/m/Film/BDMV/STREAM/1.m2ts" gives "Film". An index of 0 has no folder before it and -1
    // means no such component; both give an empty name, which captionURLAsFound turns into none.
    return at > 0 ? components.at(at - 1) : QString();
}

}  // namespace

bool isTrashableFile(const QString& path) {
    const QFileInfo info(path);
    // QFileInfo follows links: for a link these answer about its target.
    return info.exists() && info.isFile();
}

std::optional<QUrl> captionURLAsFound(const QUrl& movie, const QString& type, const CaptionCandidate& candidate,
                                      const std::optional<QUrl>& whereURL) {
    if (candidate.ptype.isEmpty()) return std::nullopt;
    const QChar place = candidate.ptype.front();
    const QString moviePath = movie.toLocalFile();
    QString folder;
    QString name = QFileInfo(moviePath).completeBaseName();
    if (place == u'v') {
        folder = QFileInfo(moviePath).absolutePath();
    } else if ((place == u'k' || place == u'b') && whereURL && !whereURL->isEmpty()) {
        folder = QDir(whereURL->toLocalFile()).filePath(kCaptionFolderName);
        if (place == u'b') name = discName(moviePath);
    } else {
        return std::nullopt;
    }
    if (name.isEmpty()) return std::nullopt;
    const QString star = candidate.ptype.endsWith(u'*') ? QStringLiteral("*") : QString();
    // For "/m/Ep 2.mkv", type "srt" and path type "v*" this gives "/m/Ep 2*.srt". The single arg
    // call fills all places in one pass, so a "%1" inside a file name is not replaced.
    return QUrl::fromLocalFile(QDir::cleanPath(QStringLiteral("%1/%2%3.%4").arg(folder, name, star, type)));
}
