/*
 * Holds the table of fixed ratios and works out the size and ratio a newly loaded movie starts
 * from. The menu list and the lookup both read that one table, so a ratio added there appears in
 * both. Nothing is remembered between calls: the caller passes in the previous movie's values.
 */
#include "window/aspect_ratio.h"

#include <array>
#include <utility>

namespace {

const std::array<std::pair<QString, double>, 5>& fixedRatios() {
    static const std::array<std::pair<QString, double>, 5> ratios{{
        {QStringLiteral("4:3"), 4.0 / 3.0},
        {QStringLiteral("16:9"), 16.0 / 9.0},
        {QStringLiteral("1.85:1"), 1.85},
        {QStringLiteral("2.35:1"), 2.35},
        {QStringLiteral("2.40:1"), 2.40},
    }};
    return ratios;
}

// QSizeF's own comparison is fuzzy; sizes here must match exactly.
bool sameSize(QSizeF a, QSizeF b) {
    return a.width() == b.width() && a.height() == b.height();
}

}  // namespace

QStringList aspectRatioValues() {
    QStringList values{kSourceAspectRatio};
    for (const auto& [value, ratio] : fixedRatios()) {
        values << value;
    }
    return values;
}

std::optional<double> fixedAspectRatio(const QString& storedValue) {
    for (const auto& [value, ratio] : fixedRatios()) {
        if (value == storedValue) {
            return ratio;
        }
    }
    return std::nullopt;
}

QSizeF naturalSizeOfTrack(int width, int height) {
    if (width <= 0 || height <= 0) {
        return {kFallbackNaturalWidth, kFallbackNaturalHeight};
    }
    return {static_cast<double>(width), static_cast<double>(height)};
}

NaturalSizeDecision determineNaturalSizeRatio(QSizeF trackNaturalSize, QSizeF previousNaturalSize,
                                              double previousRatio, bool sourceRatio,
                                              QSizeF windowSize) {
    NaturalSizeDecision decision;
    decision.naturalSize = trackNaturalSize;
    // The division relies on a non-zero height, which naturalSizeOfTrack guarantees.
    decision.cRatio = sourceRatio ? trackNaturalSize.width() / trackNaturalSize.height() : previousRatio;
    // All three must hold. After a 1280 x 720 movie, another of that size keeps a window of 1000 x
    // 600, but a window still at 1280 x 720 does not count as resized.
    decision.keepsUserSize = sameSize(trackNaturalSize, previousNaturalSize) &&
                             decision.cRatio == previousRatio &&
                             !sameSize(windowSize, previousNaturalSize);
    return decision;
}
