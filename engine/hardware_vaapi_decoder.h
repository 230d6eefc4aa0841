// The parts of the VA-API back end that decide before any GPU is touched:
// which render nodes are tried, which of them are worth handing to FFmpeg,
// and which picture format the decoder is asked for. A machine without a GPU
// (a container, CI) has no node that passes, so creation answers null at
// once, without a line on the log, and the movie plays on the software path.
//
// Thread: main (decoder creation at open) and the decoder's own thread (format choice).
#pragma once

#include "engine/ffmpeg_handles.h"

#include <QString>
#include <QStringList>

// ZEMBRIX_VAAPI_DEVICE alone when it is set, else /dev/dri/renderD128 onwards.
QStringList vaapiRenderNodeCandidates();

// A DRM character device this process may open for reading and writing.
bool isUsableRenderNode(const QString& path);

// VA-API when FFmpeg offers it for the stream; else the first software format,
// so that a profile the GPU does not decode still gives pictures.
AVPixelFormat chooseVaapiFormat(AVCodecContext* context, const AVPixelFormat* formats);
