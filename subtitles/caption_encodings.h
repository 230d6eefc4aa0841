// The 32 text encodings caption files are read in, and the encoding pop-up's
// menu (36 items: the 32 encodings with four separators).
//
// An encoding is named by its list index (0 to 31) everywhere in this library;
// openSubtitleFileURL takes a list of them, tried in order.
#pragma once

#include <QString>
#include <vector>

namespace captions {

inline constexpr int kCaptionEncodingCount = 32;
inline constexpr int kEncodingMenuItemCount = 36;
// "TextEncodingPopUpItem2" registers this menu position: code page 949.
inline constexpr int kDefaultEncodingMenuPosition = 3;
inline constexpr int kUtf8ListIndex = 0;
inline constexpr int kUtf16ListIndex = 1;

struct CaptionEncoding {
    const char* constantName;  // the settings' name for it, "kCFStringEncodingDOSKorean"
    const char* iconvName;     // what glibc's iconv calls it
    const char* displayName;   // the readable name before menu shortening
};

// The encoding at a list index (0 to 31).
const CaptionEncoding& captionEncoding(int listIndex);

// The list index of a menu position (separators count). Positions outside the
// menu give the default encoding's index, never an index outside the list.
int encodingListIndexForMenuPosition(int menuPosition);
int menuPositionForEncodingListIndex(int listIndex);
bool isEncodingMenuSeparator(int menuPosition);

// The encodings a caption load tries for a menu position: UTF-8, the chosen
// one, UTF-16.
std::vector<int> openingEncodingsForMenuPosition(int menuPosition);

// The menu title of an encoding: its display name shortened by the menu's rules.
QString encodingMenuTitle(int listIndex);

struct EncodingMenuItem {
    bool separator = false;
    int listIndex = -1;  // -1 for a separator
    QString title;
};
// The 36 menu items in order.
std::vector<EncodingMenuItem> encodingMenuItems();

}  // namespace captions
