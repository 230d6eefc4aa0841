/*
 * Derives display names from URLs and cuts long ones by character count, leaving text measurement
 * to the caller's width function.
 */
#include "controller/display_name.h"

#include "platform/exception_log.h"

#include <QStringList>

namespace {
constexpr int kMinimumFittedLength = 29;  // below this many characters a name is left as it is
constexpr int kKeptHeadReduction = 25;    // the head keeps n - 25 characters
constexpr int kKeptTail = 20;             // and the tail the last 20
}  // namespace

QString realFileNameStringWhetherBDMV(const QUrl& url) {
    if (url.isEmpty()) return QStringLiteral(" ");
    QString name = QStringLiteral(" ");
    guardBody(QStringLiteral("realFileNameStringWhetherBDMV:"), [&] {
        const QStringList components = url.path().split(u'/', Qt::SkipEmptyParts);
        const qsizetype disc = components.indexOf(QStringLiteral("BDMV"));
        // At index 0 no folder precedes BDMV, so the last component is used;
        // /Film/BDMV/STREAM/1.m2ts gives Film.m2ts.
        if (disc > 0)
            name = components[disc - 1] + QStringLiteral(".m2ts");
        else if (!components.isEmpty())
            name = components.last();
    });
    return name;
}

QString shortenedFileNameToFit(const QString& name, double availableWidth,
                               const std::function<double(const QString&)>& widthOf) {
    if (name.isEmpty()) return name;
    const double width = widthOf(name);
    if (width <= 0) return name;
    int n = static_cast<int>(availableWidth / (width / name.size()));
    QString text = name;
    // With 60 characters of 10 units each and 400 available, n starts at 40 and keeps 15 + 1 + 20
    // characters. At n = 29 the head is down to 4, and that text is returned even if it is still
    // too wide.
    while (n >= kMinimumFittedLength && widthOf(text) > availableWidth) {
        text = name.left(n - kKeptHeadReduction) + QStringLiteral("…") + name.right(kKeptTail);
        --n;
    }
    return text;
}

QString nameWithoutExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}
