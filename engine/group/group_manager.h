// The outbound groups of a running configuration: their report (the group
// message), delay tests and the periodic re-test of urltest groups.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include "group/delay_history.h"
#include "group/group_outbound.h"

namespace engine {

class group_manager {
 public:
  struct group_entry {
    std::shared_ptr<group_outbound> group;
    std::string test_url;     // empty: the option's
    std::int64_t interval_s;  // 0: the option's
  };

  group_manager(std::vector<group_entry> groups, std::shared_ptr<delay_history> history, std::string default_url,
                std::int64_t default_interval_s);

  // The group array: "select" first, then "auto", then the others.
  std::string report_json() const;
  bool has_group(const std::string& tag) const;

  // Tests every node under the group, a few at a time, then lets the
  // urltest groups choose again.
  asio::awaitable<void> test_group(std::string tag);
  // Starts the periodic tests of the urltest groups on ex.
  void start(asio::any_io_executor ex);

 private:
  const group_entry* find(const std::string& tag) const;
  void collect_nodes(const std::shared_ptr<outbound>& o, std::vector<std::shared_ptr<outbound>>& out) const;
  asio::awaitable<void> periodic(std::string tag, std::int64_t interval_s);

  std::vector<group_entry> groups_;
  std::shared_ptr<delay_history> history_;
  std::string default_url_;
  std::int64_t default_interval_s_;
};

}  // namespace engine
