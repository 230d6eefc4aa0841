// Caption markup to a caption record: the cleaned text of one caption becomes
// a black outline copy and a coloured fill copy (same characters), italic runs
// and ruby marks. Ruby annotations become a line of their own above the
// annotated line; colour font tags become coloured segments; italic tags become
// index pairs. Font, shadow and paragraph attributes are the layout's.
#pragma once

#include "subtitles/caption_format.h"
#include "subtitles/caption_record.h"
#include "subtitles/caption_text_width.h"

#include <QColor>
#include <QString>
#include <array>

namespace captions {

// One caption's markup is a few hundred characters; content beyond this many
// UTF-16 units (a damaged or hostile file) is cut before cleaning, which bounds
// the steps that rescan the caption after each edit.
inline constexpr qsizetype kMaxCaptionContentLength = 4096;

CaptionRecord processingContentTag(const QString& content, CaptionFormat type, const CaptionStyle& style,
                                   TextWidthMeasure measure = interfaceFontTextWidth);

// First and last column of a ruby's base text in one line of partly tagged
// text, with every tag removed; p is the index of the ruby's "<ruby>" opener.
std::array<int, 2> findColsWithoutTag(QString line, qsizetype p);

// Stroke widths in percent of the font size (negative: stroke and fill).
inline constexpr double kBackStrokeWidth = -5.0;
inline constexpr double kBoldBackStrokeWidth = -7.0;
inline constexpr double kForeStrokeWidth = 0.0;
inline constexpr double kBoldForeStrokeWidth = -2.0;

// The attributes of the outline copy and of the fill copy in a given colour.
TextAttributes backTextAttributes(bool bold);
TextAttributes foreTextAttributes(const QColor& color, bool bold);

}  // namespace captions
