// Where a movie's caption files are looked for: beside the movie, then in the
// where folder's "Zembrix" folder, then there under a Blu-ray copy's folder name.
// The second name pattern holds a literal asterisk ("Film*.smi" is a file of
// that name); nothing is ever expanded as a wildcard.
#include "subtitles/my_subtitle.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The caption folder inside the where folder.
const QString kCaptionFolder = QStringLiteral("/Zembrix");
const QString kDiscFolder = QStringLiteral("BDMV");

// Adds path with its path type when a file (or folder) stands there, under the
// real path the file system gives for it.
void addIfPresent(QList<SubtitleCandidate>& found, const QString& path, const QString& ptype) {
    const QFileInfo info(path);
    if (!info.exists()) return;
    const QString real = info.canonicalFilePath();
    found.append({QUrl::fromLocalFile(real.isEmpty() ? info.absoluteFilePath() : real), ptype});
}

// The plain name, then the name followed by a literal asterisk.
QList<SubtitleCandidate> tryNames(const QString& folder, const QString& name, const QString& type,
                                  const QString& ptype) {
    QList<SubtitleCandidate> found;
    addIfPresent(found, QStringLiteral("%1/%2.%3").arg(folder, name, type), ptype);
    addIfPresent(found, QStringLiteral("%1/%2*.%3").arg(folder, name, type), ptype + QLatin1Char('*'));
    return found;
}

// The folder name of a disc copy: the path component just before "BDMV".
QString discName(const QString& moviePath) {
    const QStringList components = moviePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const qsizetype at = components.indexOf(kDiscFolder);
    return at > 0 ? components.at(at - 1) : QString();
}

}  // namespace

QList<SubtitleCandidate> MySubtitle::realSubtitleURL(const QUrl& movieURL, const QString& type, bool bdmv,
                                                     const QUrl& whereURL) {
    const QString moviePath = movieURL.toLocalFile();
    const QFileInfo movie(moviePath);
    const QString name = movie.completeBaseName();
    QList<SubtitleCandidate> found = tryNames(movie.absolutePath(), name, type, QStringLiteral("v"));
    if (!found.isEmpty() || whereURL.isEmpty()) return found;
    QString captionFolder = whereURL.toLocalFile();
    while (captionFolder.size() > 1 && captionFolder.endsWith(QLatin1Char('/'))) captionFolder.chop(1);
    captionFolder += kCaptionFolder;
    found = tryNames(captionFolder, name, type, QStringLiteral("k"));
    if (!found.isEmpty() || !bdmv) return found;
    const QString disc = discName(moviePath);
    if (disc.isEmpty()) return found;
    return tryNames(captionFolder, disc, type, QStringLiteral("b"));
}
