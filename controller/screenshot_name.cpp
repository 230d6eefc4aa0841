#include "controller/screenshot_name.h"

#include <QFileInfo>
#include <cmath>

namespace {
// Screenshots of one position before the next is refused: a key held down
// must not fill the folder.
constexpr int kMaxNumberedNames = 999;
// Characters a file name cannot hold on the file systems a Pictures folder lives on.
const QString kForbiddenCharacters = QStringLiteral("/\\:*?\"<>|");
}  // namespace

QString screenshotBaseName(const QString& movieName, double seconds) {
    QString name = QFileInfo(movieName).completeBaseName();
    for (QChar& c : name) {
        if (kForbiddenCharacters.contains(c) || c.category() == QChar::Other_Control) c = QLatin1Char('_');
    }
    if (name.trimmed().isEmpty()) name = QStringLiteral("Zembrix");
    const long long whole = std::isfinite(seconds) && seconds > 0.0 ? static_cast<long long>(seconds) : 0;
    return QStringLiteral("%1 %2.%3.%4")
        .arg(name)
        .arg(whole / 3600, 2, 10, QLatin1Char('0'))
        .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString freeScreenshotPath(const QString& folder, const QString& baseName,
                           const std::function<bool(const QString&)>& isTaken) {
    for (int number = 1; number <= kMaxNumberedNames; ++number) {
        const QString file =
            number == 1 ? baseName + QStringLiteral(".png") : QStringLiteral("%1 (%2).png").arg(baseName).arg(number);
        const QString path = folder + QLatin1Char('/') + file;
        if (!isTaken(path)) return path;
    }
    return {};
}
