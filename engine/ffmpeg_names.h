// Display names of FFmpeg identifiers as the engine's track description spells
// them: the enumerator's name from the installed FFmpeg headers without its
// prefix ("H264", "PCM_S16LE", "YUV420P"), so identifiers added to FFmpeg keep
// their own names instead of reading "NONE".
#pragma once

#include <QString>

// AV_CODEC_ID_H264 -> "H264"; an unknown identifier -> "NONE".
QString nameOfCodecID(int codecId);
// AV_PIX_FMT_NV12 -> "NV12", with "YUV420P 10-bit" and "YUV444P 10-bit" for the
// two 10-bit formats the engine converts itself; -1 or unknown -> "NONE".
QString nameOfPixelFormat(int pixelFormat);
// FFmpeg's name of a sample format in capitals ("FLTP"); "NONE" when it has none.
QString nameOfSampleFormat(int sampleFormat);
