// Which files the player opens as videos and which as caption files, by the
// lower-cased extension of their path.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The twelve video extensions, in the order the open panel lists them.
const QStringList& videoExtensions();
// The caption formats' extensions (subtitles/caption_formats.h).
const QStringList& captionExtensions();

QString lowerPathExtension(const QString& path);
bool isVideoPath(const QString& path);
bool isCaptionPath(const QString& path);
inline bool isVideoURL(const QUrl& url) { return isVideoPath(url.path()); }
inline bool isCaptionURL(const QUrl& url) { return isCaptionPath(url.path()); }

// A file a folder listing puts into a playlist: a video by its extension that
// holds something and is no AppleDouble companion ("._Ep 1.mkv", the resource
// forks other systems leave on shared disks).
bool isListedMediaFile(const QString& path);
inline bool isListedMediaURL(const QUrl& url) { return isListedMediaFile(url.path()); }

// Last path component, and the same without its extension.
QString lastPathComponent(const QString& path);
QString baseNameWithoutExtension(const QString& path);
