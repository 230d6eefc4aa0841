// The inspector's "Playback" line: the engine's own figures (pictures shown
// and dropped as late, how far pictures were from the clock, empty sound
// callbacks) while an FF movie plays and the inspector is open. Native mode
// has no such figures: its framework keeps them to itself.
#include "controller/ui/inspector.h"

#include "controller/inspector_rules.h"
#include "engine/my_caopengl_layer.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace {

// How often the inspector's playback figures are refreshed.
constexpr int kStatisticsRefreshMs = 1000;
const QString kNoFigures = QStringLiteral("---");

}  // namespace

void Inspector::startStatisticsRefresh() {
    statisticsTimer_ = new QTimer(this);
    statisticsTimer_->setInterval(kStatisticsRefreshMs);
    connect(statisticsTimer_, &QTimer::timeout, this, &Inspector::updateStatisticsLine);
    statisticsTimer_->start();
}

void Inspector::updateStatisticsLine() {
    MyCAOpenGLLayer* engine = needs_.engine();
    if (!statisticsLabel_ || !engine) return;
    if (!needs_.isFFDecodingMode() || !engine->isAlsoHaveMovie()) {
        statisticsLabel_->setText(kNoFigures);
        return;
    }
    if (!window_.isVisible()) return;
    // While paused the figures do not change; the last ones stay.
    if (needs_.isEnginePlaying() || statisticsLabel_->text() == kNoFigures)
        statisticsLabel_->setText(statisticsText(engine->playbackStatistics()));
}
