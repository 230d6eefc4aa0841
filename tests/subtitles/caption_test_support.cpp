/*
 * Turns the colours of a caption record into strings that tests can compare, and writes sample
 * files for them.
 */
#include "caption_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace caption_test {

QString hex(const QColor& color) { return color.name(QColor::HexRgb); }

std::vector<QString> foreColours(const CaptionRecord& record) {
    std::vector<QString> colours;
    for (int i = 0; i < record.foreText.length(); ++i) {
        const TextAttributes attributes = record.foreText.attributesAt(i);
        // A character without a fill still adds an entry, so list index and text index stay equal.
        colours.push_back(attributes.fillColor ? hex(*attributes.fillColor) : QStringLiteral("none"));
    }
    return colours;
}

QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir + QLatin1Char('/') + name;
    // The name may contain subfolders, so the parent is made first; a failed open returns an empty
    // path.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write(bytes);
    return path;
}

}  // namespace caption_test
