// What tells one movie from another in the engine's description of it: the
// duration, the video stream's codec and size, and the audio streams with
// their codecs. The controller soak compares the identity of what the engine
// has open with that of the file the controller's current entry names, so a
// load that left the engine on another entry's movie is caught.
//
// Thread: main.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class MyCAOpenGLLayer;

struct MovieIdentity {
    double durationSec = 0.0;
    QString videoCodec;
    int width = 0;
    int height = 0;
    QStringList audioTracks;  // "index codec", in stream order

    bool operator==(const MovieIdentity& other) const;
    QString text() const;
};

// The identity of the movie the engine has open (it answered "+1000").
MovieIdentity identityOfOpenMovie(const MyCAOpenGLLayer& engine);
// Opens path in an engine of its own; nullopt when that engine cannot open it.
std::optional<MovieIdentity> identityOfFile(const QString& path);
