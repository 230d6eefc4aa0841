// The display aspect ratio choices of the View menu and the movie's natural size
// as the track description gives it. The stored "AspectRatio" value doubles as
// the title of its menu item; "SAR" means the movie's own ratio.
#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

inline const QString kSourceAspectRatio = QStringLiteral("SAR");

// Every stored value, in menu order.
QStringList aspectRatioValues();

// The ratio of a fixed choice; nullopt for "SAR" (it needs the movie) and unknown text.
std::optional<double> fixedAspectRatio(const QString& storedValue);

// The size the window is built from when the track gives no usable size.
inline constexpr double kFallbackNaturalWidth = 960.0;
inline constexpr double kFallbackNaturalHeight = 540.0;

// The natural size of a video track of the given pixel size, with the 960 x 540
// fall-back. A track with only one usable side falls back as well: a zero side
// would turn the ratio into 0 or infinity and every size derived from it with it.
QSizeF naturalSizeOfTrack(int width, int height);

struct NaturalSizeDecision {
    QSizeF naturalSize;
    double cRatio = 0.0;
    // The movie has the geometry of the one before and the user resized the
    // window for it: keep the user's size.
    bool keepsUserSize = false;
};

// What a load does to naturalSize and cRatio. sourceRatio: the Source item is marked.
NaturalSizeDecision determineNaturalSizeRatio(QSizeF trackNaturalSize, QSizeF previousNaturalSize,
                                              double previousRatio, bool sourceRatio,
                                              QSizeF windowSize);
