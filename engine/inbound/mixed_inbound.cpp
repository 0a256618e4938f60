/*
 * Listens on one TCP endpoint and gives every accepted connection its own session coroutine.
 * start() opens, binds and listens synchronously, so a bad address surfaces as an exception, and
 * only then spawns the accept loop. stop() closes the acceptor, which ends the loop but does not
 * touch sessions already running.
 */
#include "inbound/mixed_inbound.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/redirect_error.hpp>
#include <asio/strand.hpp>
#include <asio/use_awaitable.hpp>

#include "base/logger.h"
#include "inbound/accept_backoff.h"
#include "inbound/inbound_session.h"

namespace engine {

namespace {
// The parameter lives in the coroutine frame, so this shared_ptr keeps the session alive until
// run() has finished.
asio::awaitable<void> run_session(std::shared_ptr<inbound_session> s) { co_await s->run(); }
}  // namespace

mixed_inbound::mixed_inbound(io_pool& pool, std::string tag, asio::ip::tcp::endpoint ep, std::shared_ptr<router> r)
    : pool_(pool), tag_(std::move(tag)), ep_(ep), router_(std::move(r)), acceptor_(pool.first()) {}

void mixed_inbound::start() {
  asio::error_code ec;
  std::string where = ep_.address().to_string() + ":" + std::to_string(ep_.port());
  acceptor_.open(ep_.protocol(), ec);
  if (!ec) acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
  if (!ec) acceptor_.bind(ep_, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) throw std::runtime_error("inbound/mixed[" + tag_ + "]: listen tcp " + where + ": " + ec.message());
  log_info("inbound/mixed[" + tag_ + "]", "tcp server started at " + where);
  asio::co_spawn(acceptor_.get_executor(), accept_loop(), asio::detached);
}

void mixed_inbound::stop() {
  // Posted so that the close runs on the acceptor's executor, like the accept loop; this object
  // must still exist when it runs.
  asio::post(acceptor_.get_executor(), [this] {
    asio::error_code ec;
    acceptor_.close(ec);
  });
}

asio::awaitable<void> mixed_inbound::accept_loop() {
  accept_backoff backoff("inbound/mixed[" + tag_ + "]");
  for (;;) {
    asio::error_code ec;
    // The new socket is bound to an executor from the pool, and its session is spawned on that
    // one, not on the acceptor's.
    auto s = co_await acceptor_.async_accept(pool_.next(), asio::redirect_error(asio::use_awaitable, ec));
    if (ec == asio::error::operation_aborted || !acceptor_.is_open()) co_return;
    if (ec) {
      co_await backoff.wait(ec);
      continue;
    }
    backoff.reset();
    // Read before the spawn, whose arguments move the socket away.
    auto ex = s.get_executor();
    asio::co_spawn(ex, run_session(std::make_shared<inbound_session>(std::move(s), router_, tag_)), asio::detached);
  }
}

}  // namespace engine
