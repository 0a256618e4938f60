// An outbound that passes each connection to one of its members: a selector
// (the selection changes only on request) or a urltest group (the member
// with the lowest delay, kept unless another is faster by the tolerance).
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "group/delay_history.h"
#include "outbound/outbound.h"

namespace engine {

class group_outbound final : public outbound {
 public:
  group_outbound(std::string tag, std::string type, std::shared_ptr<delay_history> history, std::int64_t tolerance_ms);

  void set_members(std::vector<std::shared_ptr<outbound>> members, const std::string& selected);
  const std::vector<std::shared_ptr<outbound>>& members() const { return members_; }

  std::shared_ptr<outbound> selected() const;
  std::string selected_tag() const;
  bool select(const std::string& tag);
  // urltest: re-chooses after a test; true when the choice changed.
  bool choose_by_delay();
  // The delay shown for this group as a member of another group.
  std::uint16_t shown_delay() const;
  bool is_urltest() const { return type() == "urltest"; }

  asio::awaitable<stream_ptr> dial(const destination& dst) override;

 private:
  std::shared_ptr<delay_history> history_;
  std::int64_t tolerance_ms_;
  std::vector<std::shared_ptr<outbound>> members_;
  mutable std::mutex mutex_;
  std::size_t selected_ = 0;
};

}  // namespace engine
