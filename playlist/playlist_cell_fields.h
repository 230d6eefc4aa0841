// What one row of the playlist table shows, filled by the controller before the
// row is drawn. Group rows (one per group of PList0) use the mode "choosed",
// the title, the folder kind and the play mark; file rows (one per entry of
// PList1) use the mode "playlist" and every other text. A field without a
// value is std::nullopt ("none").
#pragma once

#include <QString>
#include <array>
#include <optional>

// Mode texts of a row.
inline const QString kGroupRowMode = QStringLiteral("choosed");
inline const QString kFileRowMode = QStringLiteral("playlist");
// Kinds of group: the opened files, or one opened folder.
inline const QString kFileGroupKind = QStringLiteral("file");
inline const QString kFolderGroupKind = QStringLiteral("folder");
// The play mark of the current entry or group.
inline const QString kPlayMark = QStringLiteral("Play");
// Put before the name of an entry not played to the end.
inline const QString kNotDoneMarker = QStringLiteral("●");

// Number of caption boxes a file row can show.
inline constexpr int kCaptionLabelCount = 4;

struct PlaylistCellFields {
    std::optional<QString> myFileMode;
    std::optional<QString> myFileTitle;
    std::optional<QString> myFileFolder;
    std::optional<QString> myFileName;
    std::optional<QString> myFileType;
    std::array<std::optional<QString>, kCaptionLabelCount> myFileSubs;  // myFileSub1 ... myFileSub4
    std::optional<QString> myFilePlay;
    std::optional<QString> myFileSize;
    std::optional<QString> myFileQuater;  // played fraction as decimal text
    bool myFileIsSelected = false;

    bool isCurrent() const { return myFilePlay.has_value(); }
    bool operator==(const PlaylistCellFields&) const = default;
};
