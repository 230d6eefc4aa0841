// The SAMI parser: a forgiving scanner, not a markup parser. It looks for a few
// literal fragments ("<sync", "start", "=", ">", "<p", "class") letter case
// ignored. Everything between one sync tag and the next is that sync's content;
// each paragraph in it goes to the language class its tag names, up to the next
// paragraph, so a sync holding a Korean and an English paragraph gives each
// class its own caption.
#pragma once

#include "subtitles/caption_record.h"
#include "subtitles/caption_text_width.h"

#include <QMap>
#include <QString>

namespace captions {

// Upper-case class name -> that class's time-code dictionary. A sync without a
// paragraph of its own gives its content to every class there is (an empty
// sync clears the captions of all languages); before any class exists, to the
// class of the file's first paragraph. A text with no usable sync gives an
// empty result.
using SamiClasses = QMap<QString, TimeCodeDictionary>;

// Real files name two or three languages; paragraphs of classes past this many
// are dropped with a log line, so a hostile file cannot make thousands of entries.
inline constexpr qsizetype kMaxSamiClasses = 32;
// Syncs past this many are dropped with a log line (a feature film has a few thousand).
inline constexpr qsizetype kMaxSamiSyncs = 1000000;

SamiClasses parsingSmiFileToLocalTimeContent(const QString& text, const CaptionStyle& style,
                                             TextWidthMeasure measure = interfaceFontTextWidth);

}  // namespace captions
