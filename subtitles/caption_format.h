// The caption formats, as their markup is cleaned; caption_formats.h tells
// what else belongs to each.
#pragma once

#include <QString>

namespace captions {

enum class CaptionFormat { Sami, SubRip };

}  // namespace captions
