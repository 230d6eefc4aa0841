/*
 * Opens a movie in an engine that lives only for this call and gathers its answers into one JSON
 * object.
 */
#include "engine/probe_report.h"

#include "engine/my_caopengl_layer.h"

#include <QJsonValue>

QJsonObject probeReport(const QString& path) {
    MyCAOpenGLLayer engine;
    // Opening comes first because the engine is asked about this movie below; the result is
    // reported, not tested, so a failure text still comes with the other keys.
    const QString result = engine.openMovieFile(path);
    return {
        {QStringLiteral("result"), result},
        {QStringLiteral("tracks"), QJsonObject::fromVariantMap(engine.tracks())},
        // null when the file stores no duration (not 0: the movie has a length, only unknown)
        {QStringLiteral("fileDurationSec"), engine.isDurationKnown() ? QJsonValue(engine.fileDurationSec()) : QJsonValue()},
        {QStringLiteral("isDurationKnown"), engine.isDurationKnown()},
        {QStringLiteral("pixelFormatMode"), engine.pixelFormatMode()},
        {QStringLiteral("isUglyKeyframe"), engine.isUglyKeyframe()},
        {QStringLiteral("durationSecOfMovieFile"), MyCAOpenGLLayer::durationSecOfMovieFile(path)},
    };
}
