// What "Move Played Files to Trash" moves: the played entries the player may
// touch, their caption files, and the entry that plays next when the playing
// file goes. The move itself and the question are the controller's.
//
// Thread: main thread.
#pragma once

#include "playlist/library_services.h"
#include "playlist/playlist_model.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

struct TrashPlan {
    QList<QUrl> movies;        // played videos to move, in playlist order
    QList<int> indexes;        // their rows in PList1, ascending
    QList<QUrl> captions;      // their caption files, each once
    int refused = 0;           // played videos and caption files the player may not touch
    std::optional<QUrl> continuation;  // plays next when the playing file moves
};

struct TrashAccess {
    std::function<bool(const QUrl&)> mayTouchVideo;
    std::function<bool(const QUrl&)> mayTouchCaption;
    // The caption files of a movie for one type, each under the path that
    // stands beside it (a link as the link), folders left out.
    std::function<QList<CaptionCandidate>(const QUrl& movie, const QString& type)> captionFiles;
};

// Steps 2 to 5: the move list, the refused count, the continuation entry and
// the caption files. Caption files are looked for only when some video moves;
// a caption file that an entry staying in the playlist also uses stays.
TrashPlan planTrashMove(const PlaylistModel& model, const TrashAccess& access);

// The entry that plays when the playing row goes with the moving rows: the
// first row after it that stays, else the nearest before it that stays; none
// when the playing row stays or nothing stays.
std::optional<int> continuationRow(int count, int indexPlay, const QList<int>& movingRows);

// Takes the rows out of every array of PList1.
void removeEntries(PlayListArrays& plist1, QList<int> rows);

// The question's text: the counts of videos and caption files, and the
// refused count when there is one.
QString trashQuestionText(int movies, int captions, int refused);
// The text of the alert shown when nothing may be moved.
QString nothingMovableText(int refused);
