// The engine behind the ten entry points: set-up, options, the state
// machine of start, stop and restart with its status messages, the command
// client and delay tests.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "config/engine_options.h"
#include "service/group_publisher.h"
#include "service/job_queue.h"
#include "sysproxy/system_proxy.h"

namespace engine {

class engine_instance;

class engine_service {
 public:
  static engine_service& instance();

  std::string setup(const std::string& base, const std::string& working, const std::string& temp, long long port,
                    bool debug);
  std::string parse(const std::string& final_path, const std::string& temp_path);
  std::string change_options(const std::string& json);
  std::string start(const std::string& path);
  std::string stop();
  std::string restart(const std::string& path);
  std::string start_command_client(int command, long long port);
  std::string stop_command_client(int command);
  std::string url_test(const std::string& tag);

 private:
  engine_service();

  void post_status(const char* status, const char* alert = nullptr, const std::string& message = {});
  std::filesystem::path resolve(const std::string& path) const;
  // Runs on the job thread. Returns an empty text or the failure reason.
  std::string launch(const std::string& path);
  // launch, with anything thrown turned into the failure reason.
  std::string launch_guarded(const std::string& path);
  void halt();
  void job_done();

  std::mutex mutex_;
  bool set_up_ = false;
  long long status_port_ = 0;
  std::filesystem::path base_, working_, temp_;
  engine_options options_;
  bool expect_running_ = false;  // after all queued jobs
  std::shared_ptr<engine_instance> running_;
  std::unique_ptr<system_proxy> proxy_;  // job thread only
  group_publisher publisher_;
  std::unique_ptr<job_queue> jobs_;
};

}  // namespace engine
