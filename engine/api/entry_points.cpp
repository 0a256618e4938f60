// The ten C entry points of the engine library.
#include <exception>
#include <string>

#include "base/port_poster.h"
#include "base/text_pool.h"
#include "service/engine_service.h"

#define ENGINE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Null becomes an empty text, because constructing a std::string from a null pointer is undefined.
std::string arg(const char* s) { return s ? std::string(s) : std::string(); }

// Runs one service call and returns its text through the pool. An exception must not cross into a
// C caller, so it is turned into a text that begins with "engine error".
template <typename F>
char* guarded(F&& f) {
  try {
    return engine::text_pool::keep(f());
  } catch (const std::exception& e) {
    return engine::text_pool::keep(std::string("engine error: ") + e.what());
  } catch (...) {
    return engine::text_pool::keep("engine error");
  }
}

engine::engine_service& svc() { return engine::engine_service::instance(); }

}  // namespace

ENGINE_EXPORT void setupOnce(void* api) {
  const auto* p = static_cast<const KrPostApi*>(api);
  // A table may lack the space of post_text and is still accepted; a shorter one is replaced by
  // null, which is passed on to set_api() as well.
  if (p && p->size < sizeof(KrPostApi) - sizeof(p->post_text)) p = nullptr;
  engine::port_poster::instance().set_api(p);
}

ENGINE_EXPORT char* setup(char* base, char* working, char* temp, long long status_port, unsigned char debug) {
  // Capturing by reference works because guarded() runs the lambda before this function returns.
  // The arg() copies are made inside it, so a failed allocation there is also reported as text.
  return guarded([&] { return svc().setup(arg(base), arg(working), arg(temp), status_port, debug != 0); });
}

// The unnamed last parameter is part of the C signature but has no effect here.
ENGINE_EXPORT char* parse(char* final_path, char* temp_path, unsigned char) {
  return guarded([&] { return svc().parse(arg(final_path), arg(temp_path)); });
}

ENGINE_EXPORT char* changeConfigOptions(char* json) {
  return guarded([&] { return svc().change_options(arg(json)); });
}

ENGINE_EXPORT char* start(char* path, unsigned char) {
  return guarded([&] { return svc().start(arg(path)); });
}

ENGINE_EXPORT char* stop() {
  return guarded([&] { return svc().stop(); });
}

ENGINE_EXPORT char* restart(char* path, unsigned char) {
  return guarded([&] { return svc().restart(arg(path)); });
}

ENGINE_EXPORT char* startCommandClient(int command, long long port) {
  return guarded([&] { return svc().start_command_client(command, port); });
}

ENGINE_EXPORT char* stopCommandClient(int command) {
  return guarded([&] { return svc().stop_command_client(command); });
}

ENGINE_EXPORT char* urlTest(char* tag) {
  return guarded([&] { return svc().url_test(arg(tag)); });
}
