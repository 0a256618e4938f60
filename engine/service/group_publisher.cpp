/*
 * Posts the group array only when it differs from the last one sent. Changing the port or the
 * source forgets that text, so the next publish sends even an unchanged array.
 */
#include "service/group_publisher.h"

#include "base/port_poster.h"

namespace engine {

void group_publisher::set_port(std::optional<long long> port) {
  std::lock_guard lock(mutex_);
  port_ = port;
  last_.clear();
}

void group_publisher::set_source(std::function<std::optional<std::string>()> source) {
  std::lock_guard lock(mutex_);
  source_ = std::move(source);
  last_.clear();
}

void group_publisher::publish() {
  std::lock_guard lock(mutex_);
  if (!port_ || !source_) return;
  auto text = source_();
  if (!text || *text == last_) return;
  last_ = *text;
  port_poster::instance().post(*port_, *text);
}

}  // namespace engine
