/*
 * Runs pushed jobs one at a time, in order, on its own thread. The lock is released while a job
 * runs, so a job may call push or pending.
 */
#include "service/job_queue.h"

namespace engine {

// thread_ is declared last, so the mutex and queue exist before run uses them.
job_queue::job_queue() : thread_([this] { run(); }) {}

job_queue::~job_queue() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void job_queue::push(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  cv_.notify_all();
}

bool job_queue::pending() const {
  std::lock_guard lock(mutex_);
  return !jobs_.empty();
}

void job_queue::run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
      // Jobs queued before destruction still run.
      if (quit_ && jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      running_job_ = true;
    }
    // A job reports its own failures; nothing may end this thread.
    try {
      job();
    } catch (...) {
    }
    std::lock_guard lock(mutex_);
    running_job_ = false;
  }
}

}  // namespace engine
