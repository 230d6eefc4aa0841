// A started controller with the playlist window built and shown (offscreen),
// and helpers to give it a playlist of files in the test's own home.
#pragma once

#include "app/ui/app_controller.h"
#include "platform/alerts.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace playlist_window_test {

class PlaylistWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Files (copies of source, or small placeholder files) in a fresh folder
    // under $HOME; the folder counts as opened, so the player may touch them.
    QList<QUrl> makeFiles(const QStringList& names, const QString& source = QString());
    // A playlist of urls with the given durations and played flags; entry
    // `playing` is the current one.
    void setPlaylist(const QList<QUrl>& urls, const QStringList& sizes, const QList<bool>& done, int playing);
    // Runs the event loop for a while (animations, queued calls).
    static void settle(int milliseconds = 50);

    QString folder_;
    std::shared_ptr<ScriptedAlerts> alerts_ = std::make_shared<ScriptedAlerts>();
    std::shared_ptr<AlertPresenter> previous_;
    std::unique_ptr<AppController> controller_;
};

}  // namespace playlist_window_test
