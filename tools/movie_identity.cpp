/*
 * Builds a comparable description of a movie from the engine's track maps and file duration.
 * identityOfFile opens a path in a local engine and passes that engine to identityOfOpenMovie, so
 * both routes fill the fields alike and their results can be compared with ==. Audio tracks are
 * sorted first, because the list comparison depends on order.
 */
#include "tools/movie_identity.h"

#include "engine/my_caopengl_layer.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace {

// The same file gives the same duration to the microsecond; this only absorbs
// the double's printing.
constexpr double kDurationToleranceSec = 1e-3;

}  // namespace

bool MovieIdentity::operator==(const MovieIdentity& other) const {
    // Durations of 12.3400 and 12.3405 match, 12.340 and 12.342 do not; with a tolerance, equality
    // is not transitive.
    return std::abs(durationSec - other.durationSec) <= kDurationToleranceSec && videoCodec == other.videoCodec &&
           width == other.width && height == other.height && audioTracks == other.audioTracks;
}

QString MovieIdentity::text() const {
    return QStringLiteral("%1 s, %2 %3x%4, audio [%5]")
        .arg(durationSec, 0, 'f', 3)
        .arg(videoCodec)
        .arg(width)
        .arg(height)
        .arg(audioTracks.join(QStringLiteral(", ")));
}

MovieIdentity identityOfOpenMovie(const MyCAOpenGLLayer& engine) {
    const QVariantMap video = engine.tracks().value(QStringLiteral("videotrack")).toMap();
    const QVariantMap audio = engine.tracks().value(QStringLiteral("audiotrack")).toMap();
    MovieIdentity identity;
    identity.durationSec = engine.fileDurationSec();
    // A missing key yields an empty string or 0, so a movie without a video track still gets an
    // identity.
    identity.videoCodec = video.value(QStringLiteral("codecname")).toString();
    identity.width = video.value(QStringLiteral("width")).toInt();
    identity.height = video.value(QStringLiteral("height")).toInt();
    QList<int> indexes;
    for (const QString& key : audio.keys()) indexes.append(key.toInt());
    // The map's string keys come out as "1", "10", "2"; sorting them as numbers gives 1, 2, 10.
    std::sort(indexes.begin(), indexes.end());
    for (int index : indexes) {
        const QString codec = audio.value(QString::number(index)).toMap().value(QStringLiteral("codecname")).toString();
        identity.audioTracks.append(QStringLiteral("%1 %2").arg(index).arg(codec));
    }
    return identity;
}

std::optional<MovieIdentity> identityOfFile(const QString& path) {
    MyCAOpenGLLayer engine;
    engine.setIsUseH264Acc(false);
    if (!engine.openMovieFile(path).startsWith(QLatin1String("+1000"))) return std::nullopt;
    const MovieIdentity identity = identityOfOpenMovie(engine);
    engine.cleanBeforeOpenFile();
    return identity;
}
