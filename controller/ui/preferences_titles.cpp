#include "controller/ui/preferences_titles.h"

#include <QFontInfo>

namespace {

// The room of the title inside the font-name button.
constexpr double kFontTitleWidth = 170.0;
// The first cut already gives up this many characters (and adds "...").
constexpr int kFirstCut = 4;

}  // namespace

QString displayNameOfFont(const QFont& font) {
    const QFontInfo info(font);
    const QString style = info.styleName();
    if (style.isEmpty() || style == QLatin1String("Regular") || style == QLatin1String("Normal")) return info.family();
    return info.family() + QLatin1Char(' ') + style;
}

QString fontButtonTitle(const QString& name, const std::function<double(const QString&)>& widthOf) {
    QString title = name;
    for (qsizetype k = name.size() - kFirstCut; k >= 0 && widthOf(title) > kFontTitleWidth; --k)
        title = name.left(k) + QStringLiteral("...");
    return title;
}
