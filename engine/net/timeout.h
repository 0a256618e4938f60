// Runs an awaitable with a deadline; on expiry the operation is cancelled and
// std::system_error(timed_out) is thrown. A failure of the operation is
// passed on at once (the operation's outcome is carried as a value, because
// the || operator waits for the first *successful* completion).
#pragma once

#include <chrono>
#include <exception>
#include <optional>
#include <type_traits>
#include <variant>

#include <asio/awaitable.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

namespace engine {

namespace detail {

template <typename T>
struct outcome {
  std::optional<T> value;
  std::exception_ptr error;
};

template <>
struct outcome<void> {
  std::exception_ptr error;
};

template <typename T>
asio::awaitable<outcome<T>> capture(asio::awaitable<T> op) {
  outcome<T> r;
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(op);
    } else {
      r.value.emplace(co_await std::move(op));
    }
  } catch (...) {
    r.error = std::current_exception();
  }
  co_return r;
}

}  // namespace detail

template <typename T>
asio::awaitable<T> with_timeout(asio::awaitable<T> op, std::chrono::steady_clock::duration d) {
  using namespace asio::experimental::awaitable_operators;
  asio::steady_timer timer(co_await asio::this_coro::executor, d);
  auto r = co_await (detail::capture(std::move(op)) || timer.async_wait(asio::use_awaitable));
  if (r.index() == 1) throw std::system_error(asio::error::timed_out);
  auto& out = std::get<0>(r);
  if (out.error) std::rethrow_exception(out.error);
  if constexpr (std::is_void_v<T>) {
    co_return;
  } else {
    co_return std::move(*out.value);
  }
}

}  // namespace engine
