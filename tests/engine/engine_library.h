// The engine library opened by absolute path, with its ten entry points and
// a posting interface that collects the posted texts per port.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "abi/kr_post_api.h"

namespace engine_test {

class post_box {
 public:
  static int post(void* ctx, long long port, const char* utf8, size_t len);

  std::vector<std::string> texts(long long port);
  void clear(long long port);
  // Waits until pred holds for the texts of the port.
  bool wait(long long port, const std::function<bool(const std::vector<std::string>&)>& pred,
            std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::map<long long, std::vector<std::string>> texts_;
};

struct engine_library {
  void (*setupOnce)(void*);
  char* (*setup)(char*, char*, char*, long long, unsigned char);
  char* (*parse)(char*, char*, unsigned char);
  char* (*changeConfigOptions)(char*);
  char* (*start)(char*, unsigned char);
  char* (*stop)();
  char* (*restart)(char*, unsigned char);
  char* (*startCommandClient)(int, long long);
  char* (*stopCommandClient)(int);
  char* (*urlTest)(char*);

  // Opened once per process, never closed.
  static engine_library& get();
  static post_box& box();
  static KrPostApi* api();

  // Convenience wrappers that copy their arguments.
  std::string call_setup(const std::string& base, const std::string& working, const std::string& temp, long long port);
  std::string call_parse(const std::string& final_path, const std::string& temp_path);
  std::string call_options(const std::string& json);
  std::string call_start(const std::string& path);
  std::string call_stop();
  std::string call_restart(const std::string& path);
  std::string call_url_test(const std::string& tag);
};

}  // namespace engine_test
