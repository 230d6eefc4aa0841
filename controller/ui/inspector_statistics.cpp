// The inspector's "Playback" line: the engine's own figures (pictures shown
// and dropped as late, how far pictures were from the clock, empty sound
// callbacks) while an FF movie plays and the inspector is open. Native mode
// has no such figures: its framework keeps them to itself.
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "controller/inspector_rules.h"
#include "engine/my_caopengl_layer.h"

#include <QLabel>
#include <QWidget>
#include <mutex>

void AppController::updateStatisticsLine() {
    if (!statisticsLabel || !myGLLayer) return;
    const bool engineMovie = currentDecodingMode() == kFFDecodingMode && myGLLayer->isAlsoHaveMovie();
    if (!engineMovie) {
        statisticsLabel->setText(QStringLiteral("---"));
        return;
    }
    if (!iWindow || !iWindow->isVisible()) return;
    bool playing = false;
    {
        std::lock_guard movie(movieMutex);
        playing = myGLLayer->rate() != 0.0;
    }
    // While paused the figures do not change; the last ones stay.
    if (playing || statisticsLabel->text() == QLatin1String("---"))
        statisticsLabel->setText(statisticsText(myGLLayer->playbackStatistics()));
}
