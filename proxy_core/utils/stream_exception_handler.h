#pragma once

#include <QString>
#include <exception>
#include <expected>
#include <memory>
#include <type_traits>

#include "runtime/value_stream.h"

namespace proxy_core {

// Turns a stream of values into a stream of failure-or-value: values become
// successes, errors become the failure onError(error, stack trace), delivered
// as values; the stream goes on after an error and ends with the source.
struct StreamExceptionHandler {
  template <class T, class OnError>
  static auto handleExceptions(rt::ValueStream<T> source, OnError onError)
      -> rt::ValueStream<std::expected<T, std::invoke_result_t<OnError&, std::exception_ptr, const QString&>>> {
    using F = std::invoke_result_t<OnError&, std::exception_ptr, const QString&>;
    using Out = rt::ValueStream<std::expected<T, F>>;
    Out out;
    auto upstream = std::make_shared<rt::Subscription>();
    // Listens to the source only while the result has listeners.
    out.setHooks(
        [source, weakOut = out.weak(), onError, upstream]() mutable {
          *upstream = source.listen(
              [weakOut](const T& v) {
                if (auto o = weakOut.lock()) o->add(std::expected<T, F>(v));
              },
              [weakOut, onError](std::exception_ptr e) mutable {
                if (auto o = weakOut.lock()) o->add(std::expected<T, F>(std::unexpect, onError(e, QString())));
              },
              [weakOut] {
                if (auto o = weakOut.lock()) o->close();
              });
        },
        [upstream] { upstream->cancel(); });
    return out;
  }
};

}  // namespace proxy_core
