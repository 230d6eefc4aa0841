// Markup cleaning: one caption's raw content from a SAMI or SubRip file reduced
// to plain text with line feeds as the only separators. What survives for the
// styling step is exactly: opening font tags ("<font ...>"), "</font>", "<i>",
// "</i>", "<ruby>", "<rt>", "</rt>", "</ruby>". Entities become characters and
// a long one-line caption is broken into lines of similar length. SAMI text is
// shown as a browser shows HTML: white space collapsed, each line trimmed.
//
// Pure: text in, text out. Every step is linear in the caption's length except
// the ruby-parenthesis and comment steps, which rescan only from the last edit.
#pragma once

#include "subtitles/caption_format.h"
#include "subtitles/caption_text_width.h"

#include <QString>

namespace captions {

QString deleteTags(QString content, CaptionFormat type, TextWidthMeasure measure = interfaceFontTextWidth);

// What deleteTags gives before the stand-ins of decoded "<", ">" and
// non-breaking spaces become those characters again: the styling step reads
// this, so a decoded "&lt;i&gt;" is never taken for an italic tag.
QString cleanMarkup(QString content, CaptionFormat type, TextWidthMeasure measure = interfaceFontTextWidth);

// The steps that deleteTags runs, exposed for their own tests.
// Blanks and tabs around each line go, also where a kept tag stands between
// them and the line's edge.
void trimLineBlanks(QString& text);
void removeOverrideBraces(QString& text);
void removeComments(QString& text);
void removeUnknownTags(QString& text);
void breakLongLine(QString& text, TextWidthMeasure measure);

}  // namespace captions
