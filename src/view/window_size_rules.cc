#include "view/window_size_rules.h"

#include <algorithm>

namespace view {

Size grown_size(Size now, Size wanted, Size limit) {
  auto side = [](int now, int wanted, int limit) { return std::max(now, std::min(wanted, limit)); };
  return {side(now.width, wanted.width, limit.width),
          side(now.height, wanted.height, limit.height)};
}

ScrollBars bars_needed(Size room, Size content, Size bars) {
  ScrollBars need{content.width > room.width, content.height > room.height};
  // A bar takes room from the other side.
  if (need.horizontal && !need.vertical) need.vertical = content.height > room.height - bars.height;
  if (need.vertical && !need.horizontal) need.horizontal = content.width > room.width - bars.width;
  return need;
}

void SizeRequests::asked(Size size) { pending_.push_back(size); }

bool SizeRequests::by_learner(Size seen) {
  if (seen == last_seen_) return false;
  last_seen_ = seen;
  const auto it = std::find(pending_.begin(), pending_.end(), seen);
  if (it != pending_.end()) {
    pending_.erase(pending_.begin(), it + 1);
    return false;
  }
  pending_.clear();
  return true;
}

}  // namespace view
