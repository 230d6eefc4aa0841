// The controller's side of building playlists and saving the records: each
// member hands the model and the services to the playlist core.
#include "app/ui/app_controller.h"

#include "platform/exception_log.h"
#include "playlist/library_services.h"
#include "playlist/playback_records.h"
#include "playlist/playlist_builders.h"
#include "playlist/playlist_model.h"
#include "playlist/sandbox_access.h"

namespace {

// Turns the save flags, given as strings, into the enums of the playback records, and passes the
// application's model, services and where folder to the playlist functions of the same names. A
// flag is parsed before anything is saved, so an unknown one is logged and leaves the records as
// they were.
std::optional<RecentSaveFlag> recentFlag(const QString& flag) {
    if (flag == QLatin1String("folder")) return RecentSaveFlag::Folder;
    if (flag == QLatin1String("subtitle")) return RecentSaveFlag::Subtitle;
    if (flag == QLatin1String("video")) return RecentSaveFlag::Video;
    if (flag == QLatin1String("index")) return RecentSaveFlag::Index;
    if (flag == QLatin1String("all")) return RecentSaveFlag::All;
    return std::nullopt;
}

// Matches exactly and by case: "auto" gives Auto, "Auto" gives nothing. "folder" is known to both
// tables but yields a different enum in each.
std::optional<TotalSaveFlag> totalFlag(const QString& flag) {
    if (flag == QLatin1String("auto")) return TotalSaveFlag::Auto;
    if (flag == QLatin1String("file")) return TotalSaveFlag::File;
    if (flag == QLatin1String("folder")) return TotalSaveFlag::Folder;
    return std::nullopt;
}

}  // namespace

// The leading :: reaches the free function; without it the name would find this member, which
// takes no arguments.
void AppController::makePListWithFilesFromAllowedSandbox() {
    ::makePListWithFilesFromAllowedSandbox(*plist, libraryServices());
}

void AppController::makePListWithFilesFromNotallowedSandbox() {
    ::makePListWithFilesFromNotallowedSandbox(*plist, libraryServices());
}

void AppController::makePListWithFolderFromAlwaysallowedSandbox() {
    ::makePListWithFolderFromAlwaysallowedSandbox(*plist, libraryServices());
}

void AppController::refreshFirstTitleInCurrentPList0UsingPList1() {
    ::refreshFirstTitleInCurrentPList0UsingPList1(*plist);
}

// "all" is saved as All, while "auto" belongs to the total record and is only logged here.
void AppController::saveRecentFdFlsData(const QString& flag) {
    const std::optional<RecentSaveFlag> parsed = recentFlag(flag);
    if (!parsed) {
        logException(QStringLiteral("saveRecentFdFlsData"), QStringLiteral("unknown flag %1").arg(flag));
        return;
    }
    // The recent record gets just the groups; the total record below takes the whole model.
    records->saveRecentFdFlsData(*parsed, plist->groups);
}

void AppController::saveTotalFdFlsData(const QString& flag) {
    const std::optional<TotalSaveFlag> parsed = totalFlag(flag);
    if (!parsed) {
        logException(QStringLiteral("saveTotalFdFlsData"), QStringLiteral("unknown flag %1").arg(flag));
        return;
    }
    records->saveTotalFdFlsData(*parsed, *plist);
}

bool AppController::isAllowedFolderURLInSandbox(const QUrl& url) const {
    return ::isAllowedFolderURLInSandbox(*where, url);
}
