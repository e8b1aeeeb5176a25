// The zoom steps of the table's text: the size (in points) that enlarging,
// shrinking or resetting gives. Toolkit-free.
#pragma once

namespace view {

// CELL_FONT's size at start; the lemma line has the same size.
inline constexpr int kBaseTextSize = 16;
inline constexpr int kZoomStep = 2;
inline constexpr int kMinTextSize = 10;
inline constexpr int kMaxTextSize = 32;

enum class Zoom { kEnlarge, kShrink, kReset };

// The size after one zoom step from `size`, kept within kMinTextSize..kMaxTextSize;
// kReset gives kBaseTextSize.
int zoomed_size(int size, Zoom zoom);

}  // namespace view
