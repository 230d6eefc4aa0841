#include "controller/transport_rules.h"

#include <algorithm>

namespace {

struct SkipBand {
    double durationBelow;    // the band covers durations up to (not including) this
    double earlyStep;        // step while the position is within kEarlyPartSeconds
    double lateStep;         // step after it
};

// Within the first quarter hour a longer step jumps over an opening sequence.
constexpr double kEarlyPartSeconds = 900.0;

constexpr SkipBand kSkipBands[] = {
    {600.0, 25.0, 25.0},
    {1411.0, 65.0, 60.0},
    {2400.0, 85.0, 80.0},
    {2700.0, 25.0, 25.0},
    {3600.0, 85.0, 80.0},
};
constexpr double kLongMovieStep = 30.0;

}  // namespace

double skipForwardStep(double duration, double position) {
    for (const SkipBand& band : kSkipBands) {
        if (duration < band.durationBelow)
            return position <= kEarlyPartSeconds ? band.earlyStep : band.lateStep;
    }
    return kLongMovieStep;
}

double forwardTarget(double position, double maximum) {
    return std::min(position + kStepSeconds, maximum);
}

double backwardTarget(double position) {
    return std::max(position - kStepSeconds, 0.0);
}

double skipForwardTarget(double position, double duration, double maximum) {
    const double target = position + skipForwardStep(duration, position);
    if (target <= maximum) return target;
    // A movie shorter than the margin lands on its start rather than before it.
    return std::max(maximum - kSkipEndMarginSeconds, 0.0);
}

double resumeTarget(double duration, double resumeSec) {
    return duration - resumeSec <= kNearEndSeconds ? 0.0 : resumeSec;
}

bool shouldRestartFromZero(double maximum, double position, bool isEndForFF) {
    return maximum - position < kNearEndSeconds || isEndForFF;
}

bool hasReachedPlayedMark(double position, double duration) {
    return duration > 0.0 && position / duration >= kPlayedFraction;
}

double playedFraction(double position, double duration) {
    return duration > 0.0 ? position / duration : 0.0;
}
