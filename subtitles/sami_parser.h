// The SAMI parser: a forgiving scanner, not a markup parser. It looks for a few
// literal fragments ("<sync", "start", "=", ">", "<p", "class") in order,
// letter case ignored, and hands everything between two syncs to the markup
// styling as one caption of the current language class.
#pragma once

#include "subtitles/caption_record.h"
#include "subtitles/caption_text_width.h"

#include <QMap>
#include <QString>

namespace captions {

// Upper-case class name -> that class's time-code dictionary. Classes are
// enumerated in ascending order of their names; a sync without a paragraph of
// its own, in a file that already has several classes, goes to the last class
// in that order. A text with no usable sync gives an empty result.
using SamiClasses = QMap<QString, TimeCodeDictionary>;

SamiClasses parsingSmiFileToLocalTimeContent(const QString& text, const CaptionStyle& style,
                                             TextWidthMeasure measure = interfaceFontTextWidth);

}  // namespace captions
