/*
 * Holds a list of members with the index of the selected one, and forwards each dial to that
 * member. select and choose_by_delay move the index under the mutex and announce it through the
 * history after unlocking, because the callback may read this group again. members() returns the
 * list without the lock, so set_members must not run while others use it.
 */
#include "group/group_outbound.h"

namespace engine {

group_outbound::group_outbound(std::string tag, std::string type, std::shared_ptr<delay_history> history,
                               std::int64_t tolerance_ms)
    : outbound(std::move(tag), std::move(type)), history_(std::move(history)), tolerance_ms_(tolerance_ms) {}

void group_outbound::set_members(std::vector<std::shared_ptr<outbound>> members, const std::string& selected) {
  std::lock_guard lock(mutex_);
  members_ = std::move(members);
  // A name that matches no member leaves the first one selected.
  selected_ = 0;
  for (std::size_t i = 0; i < members_.size(); ++i)
    if (members_[i]->tag() == selected) selected_ = i;
}

std::shared_ptr<outbound> group_outbound::selected() const {
  std::lock_guard lock(mutex_);
  return members_.empty() ? nullptr : members_[selected_];
}

std::string group_outbound::selected_tag() const {
  auto s = selected();
  return s ? s->tag() : std::string();
}

bool group_outbound::select(const std::string& tag) {
  {
    std::lock_guard lock(mutex_);
    std::size_t i = 0;
    for (; i < members_.size(); ++i)
      if (members_[i]->tag() == tag) break;
    if (i == members_.size()) return false;
    if (i == selected_) return true;
    selected_ = i;
  }
  history_->notify();
  return true;
}

namespace {
std::uint16_t delay_of(const std::shared_ptr<outbound>& o, const delay_history& h) {
  // Follows nested groups down to a node. choose_by_delay calls this with its own lock held, so a
  // group must not contain itself, directly or through others.
  if (auto g = std::dynamic_pointer_cast<group_outbound>(o)) return g->shown_delay();
  return h.get(o->tag());
}
}  // namespace

std::uint16_t group_outbound::shown_delay() const {
  auto s = selected();
  return s ? delay_of(s, *history_) : delay_history::untested;
}

bool group_outbound::choose_by_delay() {
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    if (members_.empty()) return false;
    std::size_t best = members_.size();
    std::uint16_t best_delay = delay_history::failed;
    for (std::size_t i = 0; i < members_.size(); ++i) {
      std::uint16_t d = delay_of(members_[i], *history_);
      if (d == delay_history::untested || d == delay_history::failed) continue;
      // Strictly less, so the earlier member wins a tie.
      if (best == members_.size() || d < best_delay) {
        best = i;
        best_delay = d;
      }
    }
    if (best == members_.size()) return false;  // nothing usable: keep the choice
    std::uint16_t cur = delay_of(members_[selected_], *history_);
    bool cur_bad = cur == delay_history::untested || cur == delay_history::failed;
    // With tolerance 50 and a current delay of 180, a best of 130 changes nothing (50 is not above
    // 50), while 129 takes over. A current member that failed or is untested is replaced whatever
    // the tolerance.
    if (best != selected_ && (cur_bad || static_cast<std::int64_t>(cur) - best_delay > tolerance_ms_)) {
      selected_ = best;
      changed = true;
    }
  }
  if (changed) history_->notify();
  return changed;
}

asio::awaitable<stream_ptr> group_outbound::dial(const destination& dst) {
  // The member is fixed here, so a selection change during the dial affects later connections
  // only.
  auto s = selected();
  if (!s) throw std::system_error(asio::error::not_found, "group " + tag() + " has no member");
  co_return co_await s->dial(dst);
}

}  // namespace engine
