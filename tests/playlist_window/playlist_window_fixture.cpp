/*
 * Gives each test a started controller with a visible playlist window and a folder of its own, and
 * removes them afterwards. A test first calls makeFiles, which creates the files and registers the
 * folder as opened, and then passes the URLs to setPlaylist, which refills the model and reloads
 * the table.
 */
#include "tests/playlist_window/playlist_window_fixture.h"

#include "platform/defaults.h"
#include "playlist/playlist_model.h"
#include "tests/test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>
#include <QWidget>

namespace playlist_window_test {

void PlaylistWindowTest::SetUp() {
    // Set before the controller exists, so the value is in place during its whole start.
    Defaults::standard().setObject(1, QStringLiteral("DecodingPopUpItem"));
    previous_ = Alerts::install(alerts_);
    controller_ = std::make_unique<AppController>();
    controller_->awakeFromNib();
    controller_->installPlaylistWindow();
    controller_->listWindow->resize(400, 320);
    controller_->listWindow->show();
    // The test's own Trash starts empty, so what a test finds there it moved.
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash"))
        .removeRecursively();
    folder_ = QDir::home().filePath(QStringLiteral("media-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    QDir().mkpath(folder_);
    settle();
}

void PlaylistWindowTest::TearDown() {
    // A test may have destroyed the controller itself. The previous alerts return after the reset,
    // so the scripted ones stay installed while the controller is torn down.
    if (controller_) controller_->cleanBeforeLoading();
    controller_.reset();
    Alerts::install(previous_);
    QDir(folder_).removeRecursively();
}

QList<QUrl> PlaylistWindowTest::makeFiles(const QStringList& names, const QString& source) {
    QList<QUrl> urls;
    for (const QString& name : names) {
        const QString path = QDir(folder_).filePath(name);
        // QFile::copy does not overwrite, so with a source a repeated name fails the expectation.
        if (source.isEmpty())
            EXPECT_TRUE(test_support::writeFile(path, QByteArray(64, 'x')));
        else
            EXPECT_TRUE(QFile::copy(source, path));
        urls.append(QUrl::fromLocalFile(path));
    }
    controller_->playlistModel()->groups.openedFolderURLs = {QUrl::fromLocalFile(folder_)};
    return urls;
}

void PlaylistWindowTest::setPlaylist(const QList<QUrl>& urls, const QStringList& sizes, const QList<bool>& done,
                                     int playing) {
    PlaylistModel& model = *controller_->playlistModel();
    model.plist1.cleanAndAllocPlayBeforeRestoring();
    // done.value(i) gives false past the end of a shorter list. Sizes and the playing entry are
    // set after the loop, once the entries they refer to exist.
    for (qsizetype i = 0; i < urls.size(); ++i)
        model.plist1.append(urls.at(i), EntryRecord{0.0, kNoAudioTrack, {}, {}, done.value(i)});
    model.plist1.setPlaySize(sizes);
    model.takeCurrentEntryAt(playing);
    model.groups.openedListTitles = {QStringLiteral("Show"), QStringLiteral("Other folder")};
    controller_->reloadListTV(true);
    settle();
}

void PlaylistWindowTest::settle(int milliseconds) {
    test_support::pumpEvents(milliseconds);
}

}  // namespace playlist_window_test
