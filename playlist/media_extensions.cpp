/*
 * Classifies paths as video or caption by extension and splits them into the name parts this
 * needs. The work is done on the text of the path alone, except in isListedMediaFile, which also
 * asks the file system.
 */
#include "playlist/media_extensions.h"

#include "subtitles/caption_formats.h"

#include <QFileInfo>

namespace {
// The name prefix of an AppleDouble companion file.
const QString kAppleDoublePrefix = QStringLiteral("._");
}  // namespace

const QStringList& videoExtensions() {
    // Built on the first call and kept, so the returned reference stays valid. The entries must be
    // lower case, because isVideoPath compares them case-sensitively with an extension already
    // lowered.
    static const QStringList extensions = {
        QStringLiteral("mov"), QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("avi"),
        QStringLiteral("mkv"), QStringLiteral("flv"), QStringLiteral("wmv"), QStringLiteral("rmvb"),
        QStringLiteral("m2ts"), QStringLiteral("ts"), QStringLiteral("tp"), QStringLiteral("trp")};
    return extensions;
}

const QStringList& captionExtensions() { return captions::captionFileTypes(); }

QString lastPathComponent(const QString& path) {
    // Trailing slashes go first, so "/a/b/" gives "b"; a path of nothing but slashes shrinks to
    // "/" and is returned as that.
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/')) trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(u'/');
    if (slash < 0 || trimmed == QStringLiteral("/")) return trimmed;
    return trimmed.mid(slash + 1);
}

// The extension is what follows the last dot of the last component; a name that
// only starts with a dot (".hidden") has none.
static qsizetype extensionDot(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? dot : -1;
}

QString lowerPathExtension(const QString& path) {
    const QString name = lastPathComponent(path);
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

QString baseNameWithoutExtension(const QString& path) {
    const QString name = lastPathComponent(path);
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? name : name.left(dot);
}

bool isVideoPath(const QString& path) { return videoExtensions().contains(lowerPathExtension(path)); }

bool isCaptionPath(const QString& path) { return captionExtensions().contains(lowerPathExtension(path)); }

bool isListedMediaFile(const QString& path) {
    // The name tests come first, so the disk is asked only about paths that pass them.
    if (!isVideoPath(path) || lastPathComponent(path).startsWith(kAppleDoublePrefix)) return false;
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}
