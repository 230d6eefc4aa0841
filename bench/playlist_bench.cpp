// The playlist of a 1,000-file folder: building it, restoring its stored
// playlist, and a change of entry (records saved for the entry left and the
// entry entered, the durations of all entries refreshed), against a store
// filled to its bounds (5,000 folder records, 8,000 file records).
//
// The change of entry is measured twice: with the durations remembered by
// path, size and modification time (what the player does), and asking the
// engine for every file's duration each time (a thousand opens).
#include "engine/my_caopengl_layer.h"
#include "platform/defaults.h"
#include "playlist/duration_cache.h"
#include "playlist/folder_records.h"
#include "playlist/play_sequencing.h"
#include "playlist/playback_records.h"
#include "playlist/playlist_builders.h"
#include "playlist/record_keys.h"
#include "playlist/record_values.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

constexpr int kEntries = 1000;          // files in the benchmark folder
constexpr int kStoredFiles = 8000;      // file records in the store: its bound
constexpr int kStoredFolders = 4998;    // folder records, with the two bookkeeping keys: 5,000

struct Library {
    QTemporaryDir dir;
    QString folder;
    Defaults store{QString()};
    PlaybackRecords records{store};
    WhereFolder where;
    bool ready = false;

    Library() {
        folder = dir.filePath(QStringLiteral("Series"));
        QDir().mkpath(folder);
        const QString clip = dir.filePath(QStringLiteral("clip.mkv"));
        const int made = QProcess::execute(
            QStringLiteral("ffmpeg"),
            {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=size=64x36:rate=10:duration=2", "-f",
             "lavfi", "-i", "sine=duration=2", "-c:v", "libx264", "-c:a", "aac", "-shortest", clip});
        if (made != 0) return;
        for (int i = 1; i <= kEntries; ++i) {
            const QString name = folder + QStringLiteral("/Show Ep %1.mkv").arg(i);
            if (::link(QFile::encodeName(clip).constData(), QFile::encodeName(name).constData()) != 0) return;
        }
        fillStore();
        ready = true;
    }

    void fillStore() {
        const QString stamp = recordTimeStamp(QDateTime::currentDateTime().addDays(-1));
        QVariantMap files;
        for (int i = 0; i < kStoredFiles; ++i) {
            files.insert(QStringLiteral("/elsewhere/file %1.mkv").arg(i),
                         QVariantMap{{record_keys::fsize, 1000}, {record_keys::laccs, stamp}, {record_keys::ctime, 12.5},
                                     {record_keys::caudio, 1}, {record_keys::csubtitleidxs, QVariantList{"a#b"}},
                                     {record_keys::cdelaydic, QVariantMap{{"a#b", 500}}}, {record_keys::cdone, false}});
        }
        QVariantMap folders;
        const QList<QUrl> list = {QUrl::fromLocalFile("/elsewhere/a.mkv"), QUrl::fromLocalFile("/elsewhere/b.mkv")};
        for (int i = 0; i < kStoredFolders; ++i)
            folders.insert(QStringLiteral("/elsewhere/folder %1").arg(i),
                           makePlaylistRecord(list.first(), stamp, list));
        folders.insert(record_keys::rcfdpath, QStringLiteral("/elsewhere/folder 0"));
        folders.insert(record_keys::rcplist1, makePlaylistRecord(list.first(), stamp, list));
        records.writeTotalFdFlsDic({{record_keys::ttfolder, folders}, {record_keys::ttfile, files}});
    }

    LibraryServices services() { return LibraryServices{records, where, {}, &MyCAOpenGLLayer::durationSecOfMovieFile, {}}; }

    PlaylistModel folderGroup() {
        PlaylistModel model;
        model.groups.openedFolderURLs = {QUrl::fromLocalFile(folder)};
        model.groups.openedListTitles = {QStringLiteral("Series")};
        return model;
    }
};

Library& library() {
    static Library shared;
    return shared;
}

void BM_BuildFolderPlaylist(benchmark::State& state) {
    Library& lib = library();
    if (!lib.ready) return state.SkipWithError("could not make the folder");
    for (auto _ : state) {
        PlaylistModel model = lib.folderGroup();
        makePListWithFolderFromAlwaysallowedSandbox(model, lib.services());
        benchmark::DoNotOptimize(model);
        if (model.plist1.count() != kEntries) return state.SkipWithError("wrong playlist");
    }
}
BENCHMARK(BM_BuildFolderPlaylist)->Unit(benchmark::kMillisecond);

void BM_RestoreStoredFolderPlaylist(benchmark::State& state) {
    Library& lib = library();
    if (!lib.ready) return state.SkipWithError("could not make the folder");
    PlaylistModel stored = lib.folderGroup();
    makePListWithFolderFromAlwaysallowedSandbox(stored, lib.services());
    lib.records.saveTotalFdFlsData(TotalSaveFlag::Folder, stored);
    for (auto _ : state) {
        PlaylistModel model = lib.folderGroup();
        makePListWithFolderFromAlwaysallowedSandbox(model, lib.services());
        benchmark::DoNotOptimize(model);
    }
}
BENCHMARK(BM_RestoreStoredFolderPlaylist)->Unit(benchmark::kMillisecond);

// continueOpenFile's work on the model and the store, then the durations.
void changeOfEntry(benchmark::State& state, PlaybackRecords& records,
                   const std::function<double(const QString&)>& duration) {
    Library& lib = library();
    if (!lib.ready) return state.SkipWithError("could not make the folder");
    PlaylistModel model = lib.folderGroup();
    makePListWithFolderFromAlwaysallowedSandbox(model, lib.services());
    updateSizeOfFileInPlayList(model, duration);  // a warm cache, as after the first load
    const CarryOverForms forms;
    for (auto _ : state) {
        model.current.indexPlay = (model.current.indexPlay + 1) % kEntries;
        closeEntryBeingLeft(model, 42.0);
        records.saveTotalFdFlsData(TotalSaveFlag::Auto, model);
        enterEntryAtIndexPlay(model, rememberEntryBeingLeft(model), forms);
        records.saveTotalFdFlsData(TotalSaveFlag::Auto, model);
        updateSizeOfFileInPlayList(model, duration);
    }
}

std::function<double(const QString&)> remembered(DurationCache& cache) {
    return [&cache](const QString& path) { return cache.durationSecOfMovieFile(path); };
}

void BM_ChangeOfEntryDurationsRemembered(benchmark::State& state) {
    DurationCache cache(&MyCAOpenGLLayer::durationSecOfMovieFile);
    changeOfEntry(state, library().records, remembered(cache));
}
BENCHMARK(BM_ChangeOfEntryDurationsRemembered)->Unit(benchmark::kMillisecond);

// The same with a store that holds only this folder's records, as after a
// few weeks of use rather than years.
void BM_ChangeOfEntryDurationsRememberedSmallStore(benchmark::State& state) {
    Defaults store{QString()};
    PlaybackRecords records{store};
    DurationCache cache(&MyCAOpenGLLayer::durationSecOfMovieFile);
    changeOfEntry(state, records, remembered(cache));
}
BENCHMARK(BM_ChangeOfEntryDurationsRememberedSmallStore)->Unit(benchmark::kMillisecond);

void BM_ChangeOfEntryEveryFileOpened(benchmark::State& state) {
    changeOfEntry(state, library().records, &MyCAOpenGLLayer::durationSecOfMovieFile);
}
BENCHMARK(BM_ChangeOfEntryEveryFileOpened)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveTotalRecordAtItsBounds(benchmark::State& state) {
    Library& lib = library();
    if (!lib.ready) return state.SkipWithError("could not make the folder");
    PlaylistModel model = lib.folderGroup();
    makePListWithFolderFromAlwaysallowedSandbox(model, lib.services());
    for (auto _ : state) lib.records.saveTotalFdFlsData(TotalSaveFlag::Auto, model);
}
BENCHMARK(BM_SaveTotalRecordAtItsBounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
