// Saves playback records into the store given as argument, as fast as it can,
// until it is killed. Prints "ready" once the first save is done.
#include "tests/playlist/playlist_fixtures.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    playlist_test::Library lib{QString::fromLocal8Bit(argv[1])};
    const QString media = QString::fromLocal8Bit(argv[2]);
    lib.model.plist1.cleanAndAllocPlayBeforeRestoring();
    for (int i = 0; i < 50; ++i)
        lib.model.plist1.append(playlist_test::makeFile(media, QStringLiteral("Ep %1.mkv").arg(i)), {});
    for (long round = 0;; ++round) {
        lib.model.takeCurrentEntryAt(round % 50);
        lib.model.current.reOpenCTimeSec = static_cast<double>(round);
        lib.records.saveTotalFdFlsData(TotalSaveFlag::Auto, lib.model);
        lib.records.saveRecentFdFlsData(RecentSaveFlag::All, lib.model.groups);
        if (round == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
}
