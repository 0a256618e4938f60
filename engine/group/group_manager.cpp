/*
 * Turns the groups into a JSON report and runs delay tests over the nodes beneath them. A test
 * walks the group tree to its leaves, lets four coroutines measure them into the shared history,
 * then has the urltest groups choose again from those delays. Periodic tests run as one coroutine
 * per urltest group, and each holds a plain pointer to the manager, which must therefore outlive
 * them. The group list is sorted in the constructor and not changed afterwards, which keeps the
 * pointers returned by find valid across a test.
 */
#include "group/group_manager.h"

#include <algorithm>
#include <unordered_set>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include "base/json_value.h"
#include "base/logger.h"
#include "group/url_tester.h"

namespace engine {

namespace {
constexpr auto kTestTimeout = std::chrono::seconds(5);
constexpr int kParallel = 4;
}  // namespace

group_manager::group_manager(std::vector<group_entry> groups, std::shared_ptr<delay_history> history,
                             std::string default_url, std::int64_t default_interval_s)
    : groups_(std::move(groups)),
      history_(std::move(history)),
      default_url_(std::move(default_url)),
      default_interval_s_(default_interval_s) {
  // The sort is stable, so groups of equal rank keep their given order: b, auto, a, select becomes
  // select, auto, b, a.
  std::stable_sort(groups_.begin(), groups_.end(), [](const group_entry& a, const group_entry& b) {
    auto rank = [](const group_entry& e) { return e.group->tag() == "select" ? 0 : e.group->tag() == "auto" ? 1 : 2; };
    return rank(a) < rank(b);
  });
}

const group_manager::group_entry* group_manager::find(const std::string& tag) const {
  for (const auto& g : groups_)
    if (g.group->tag() == tag) return &g;
  return nullptr;
}

bool group_manager::has_group(const std::string& tag) const { return find(tag) != nullptr; }

std::string group_manager::report_json() const {
  json_value arr = json_value::make_array();
  for (const auto& g : groups_) {
    json_value obj = json_value::make_object();
    obj.set("tag", g.group->tag());
    obj.set("type", g.group->type());
    obj.set("selected", g.group->selected_tag());
    json_value items = json_value::make_array();
    for (const auto& m : g.group->members()) {
      json_value item = json_value::make_object();
      item.set("tag", m->tag());
      item.set("type", m->type());
      std::uint16_t d = delay_history::untested;
      // test_group records delays for leaf nodes only, so a member that is itself a group shows
      // the delay its own selection leads to.
      if (auto sub = std::dynamic_pointer_cast<group_outbound>(m))
        d = sub->shown_delay();
      else
        d = history_->get(m->tag());
      item.set("url-test-delay", static_cast<std::int64_t>(d));
      items.push_back(std::move(item));
    }
    obj.set("items", std::move(items));
    arr.push_back(std::move(obj));
  }
  return arr.dump();
}

void group_manager::collect_nodes(const std::shared_ptr<outbound>& root,
                                  std::vector<std::shared_ptr<outbound>>& out) const {
  // Each group and node once, however often groups share members.
  std::unordered_set<const outbound*> seen;
  std::vector<std::shared_ptr<outbound>> todo{root};
  while (!todo.empty()) {
    auto o = std::move(todo.back());
    todo.pop_back();
    // Besides dropping duplicates, this ends the walk when groups contain each other in a circle.
    if (!seen.insert(o.get()).second) continue;
    if (auto g = std::dynamic_pointer_cast<group_outbound>(o)) {
      const auto& m = g->members();
      // Pushed in reverse because the stack is popped from its end: members a, b, c are visited as
      // a, b, c.
      todo.insert(todo.end(), m.rbegin(), m.rend());
      continue;
    }
    // These get no measurement here, and without one choose_by_delay passes over them.
    if (o->type() == "direct" || o->type() == "block" || o->type() == "dns") continue;
    out.push_back(o);
  }
}

asio::awaitable<void> group_manager::test_group(std::string tag) {
  using namespace asio::experimental::awaitable_operators;
  const group_entry* e = find(tag);
  if (!e) co_return;
  std::vector<std::shared_ptr<outbound>> nodes;
  collect_nodes(e->group, nodes);
  std::string test_url = e->test_url.empty() ? default_url_ : e->test_url;
  log_debug("urltest", "testing group[" + tag + "] (" + std::to_string(nodes.size()) + " outbounds)");
  // The workers share this index. No co_await stands between the bounds check and the increment,
  // so no node is taken twice as long as the executor runs one handler at a time.
  auto next = std::make_shared<std::size_t>(0);
  auto worker = [this, next, nodes, test_url]() -> asio::awaitable<void> {
    while (*next < nodes.size()) {
      auto node = nodes[(*next)++];
      std::uint16_t d = co_await url_tester::measure(node, test_url, kTestTimeout);
      history_->set(node->tag(), d);
    }
  };
  // The workers are written out by hand below, so this stops the build if kParallel is changed
  // alone.
  static_assert(kParallel == 4);
  co_await (worker() && worker() && worker() && worker());
  // Every urltest group chooses again, not just the tested one, since the measured nodes may be
  // members of others too.
  for (const auto& g : groups_)
    if (g.group->is_urltest() && g.group->choose_by_delay())
      log_info("urltest", "group[" + g.group->tag() + "] selects outbound[" + g.group->selected_tag() + "]");
  // Reaches the callback even when no delay and no choice has changed.
  history_->notify();
}

asio::awaitable<void> group_manager::periodic(std::string tag, std::int64_t interval_s) {
  asio::steady_timer timer(co_await asio::this_coro::executor);
  for (;;) {
    co_await test_group(tag);
    // With neither the group's interval nor the default above zero, the group is tested once and
    // the coroutine ends. Otherwise the wait starts after the test, so a 20 s test with a 300 s
    // interval repeats every 320 s.
    if (interval_s <= 0) co_return;
    timer.expires_after(std::chrono::seconds(interval_s));
    co_await timer.async_wait(asio::use_awaitable);
  }
}

void group_manager::start(asio::any_io_executor ex) {
  for (const auto& g : groups_) {
    if (!g.group->is_urltest()) continue;
    std::int64_t interval = g.interval_s > 0 ? g.interval_s : default_interval_s_;
    asio::co_spawn(ex, periodic(g.group->tag(), interval), asio::detached);
  }
}

}  // namespace engine
