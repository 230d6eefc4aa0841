#include "engine/probe_report.h"

#include "engine/my_caopengl_layer.h"

#include <QJsonValue>

QJsonObject probeReport(const QString& path) {
    MyCAOpenGLLayer engine;
    const QString result = engine.openMovieFile(path);
    return {
        {QStringLiteral("result"), result},
        {QStringLiteral("tracks"), QJsonObject::fromVariantMap(engine.tracks())},
        {QStringLiteral("fileDurationSec"), engine.fileDurationSec()},
        {QStringLiteral("pixelFormatMode"), engine.pixelFormatMode()},
        {QStringLiteral("isUglyKeyframe"), engine.isUglyKeyframe()},
        {QStringLiteral("durationSecOfMovieFile"), MyCAOpenGLLayer::durationSecOfMovieFile(path)},
    };
}
