// The alerts of loading and of the decoding mode, shown through the Alerts
// seam so that their texts are tested with scripted answers.
#pragma once

#include <QString>

// A failed open: "ERROPEN" with the file's name and the failure's text.
void alertOpenFailure(const QString& result, const QString& fileName);

// Native mode cannot play this container; true when the user chose FFmpeg.
bool alertNativeModeCannotPlay(const QString& extension);

// No audio output could be created; the movie plays without sound.
void alertNoAudioUnit();

// Switching to another sound track failed in the engine.
void alertAudioDecodingError();

// A decoding setting cannot change now (something is loaded but the playlist
// is empty, so the re-open that applies it has nothing to open).
// messageKey: "NOTCHANGEDEC", "NOTCHANGEACC" or "NOTCHANGEPIX".
void alertDecodingChangeRefused(const QString& messageKey);
