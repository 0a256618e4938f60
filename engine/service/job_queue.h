// One thread that runs queued jobs in order (the engine's state changes).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class job_queue {
 public:
  job_queue();
  ~job_queue();

  void push(std::function<void()> job);
  // True while jobs wait behind the one that runs.
  bool pending() const;

 private:
  void run();

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  bool running_job_ = false;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace engine
