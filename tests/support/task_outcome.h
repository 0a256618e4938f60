#pragma once

#include <exception>
#include <memory>
#include <optional>

#include "runtime/task.h"

namespace testing_support {

// Lets a test start a task, drive the loop and the fake clock, and look at
// the result afterwards.
template <class T>
struct TaskOutcome {
  std::optional<T> value;
  std::exception_ptr error;
  bool done = false;
};

template <class T>
QCoro::Task<void> captureInto(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> out) {
  try {
    out->value.emplace(co_await std::move(task));
  } catch (...) {
    out->error = std::current_exception();
  }
  out->done = true;
}

template <class T>
std::shared_ptr<TaskOutcome<T>> start(QCoro::Task<T> task) {
  auto out = std::make_shared<TaskOutcome<T>>();
  rt::fireAndForget(captureInto<T>(std::move(task), out));
  return out;
}

}  // namespace testing_support
