#include "view/zoom_rules.h"

#include <algorithm>

namespace view {

int zoomed_size(int size, Zoom zoom) {
  switch (zoom) {
    case Zoom::kEnlarge:
      return std::clamp(size + kZoomStep, kMinTextSize, kMaxTextSize);
    case Zoom::kShrink:
      return std::clamp(size - kZoomStep, kMinTextSize, kMaxTextSize);
    case Zoom::kReset:
      break;
  }
  return kBaseTextSize;
}

}  // namespace view
