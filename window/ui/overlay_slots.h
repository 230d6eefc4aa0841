// Where each overlay goes in the root layer over the picture. The values are
// the insertion indexes, lowest painted first: captions under the file name,
// the top captions over it, the message above both and the count-down on top.
// An index past the current end appends (Layer::insertSublayer), so while few
// overlays are shown a later one can land below an earlier, higher slot; the
// indexes themselves are what the stacking relies on.
//
// Thread: main thread (the layer tree is main-thread only).
#pragma once

#include "platform/layer.h"

#include <memory>

enum class OverlaySlot : int {
    BottomCaptionBack = 1,
    BottomCaptionFore = 2,
    FileNameBack = 3,
    FileNameFore = 4,
    TopCaptionBack = 5,
    TopCaptionFore = 6,
    MessageBack = 9,
    MessageFore = 10,
    CountDown = 14,
};

inline void insertAtSlot(Layer& root, std::shared_ptr<Layer> layer, OverlaySlot slot) {
    root.insertSublayer(std::move(layer), static_cast<int>(slot));
}
