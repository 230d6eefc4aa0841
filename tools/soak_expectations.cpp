#include "tools/soak_expectations.h"

#include "engine/ffmpeg_handles.h"

#include <algorithm>

namespace {

constexpr double kNearStartSec = 2.0;       // targets up to here land on 0
constexpr double kNearEndMarginSec = 2.0;   // targets from duration - this land there
constexpr double kRetriesBackSec = 5.0;     // five failed container seeks, a second each
// The clock counts whole samples, so a seek's position falls short of its
// target by up to a sample: 1/8000 s at the lowest rate it counts at.
constexpr double kTimeEpsilonSec = 1.0 / 8000.0;

}  // namespace

PositionRange positionAfterSeek(double t, double duration) {
    const double earliest = std::max(0.0, std::min(t, duration - kNearEndMarginSec) - kRetriesBackSec);
    const double latest = std::max(t, kNearStartSec);
    return {earliest - kTimeEpsilonSec, latest + kTimeEpsilonSec};
}

double nearEndLeadSec(double position, double duration) {
    return position >= duration - kNearEndMarginSec - kTimeEpsilonSec ? kNearEndMarginSec : 0.0;
}

double longestKeyFrameDistanceSec(const QString& path) {
    int error = 0;
    const FormatContextRef format = openFormatContext(path, &error);
    if (!format || avformat_find_stream_info(format.get(), nullptr) < 0) return -1.0;
    const int video = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0) return -1.0;
    const double timeBase = av_q2d(format->streams[video]->time_base);
    double previousKey = 0.0;
    double last = 0.0;
    double longest = 0.0;
    const SharedPacket packet = makeSharedPacket();
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == video && packet->pts != AV_NOPTS_VALUE) {
            const double time = packet->pts * timeBase;
            last = std::max(last, time);
            if (packet->flags & AV_PKT_FLAG_KEY) {
                longest = std::max(longest, time - previousKey);
                previousKey = time;
            }
        }
        av_packet_unref(packet.get());
    }
    return std::max(longest, last - previousKey);
}
