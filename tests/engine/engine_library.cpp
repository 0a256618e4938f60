/*
 * Loads the engine's shared library at run time and lets the tests call its C entry points with
 * C++ strings. The first get() opens the library and looks up the entry points, and throws if one
 * is missing. call_setup passes the engine the table from api(), whose callback puts each posted
 * text into the one post_box of the process, filed by port. Tests then read that box or wait on
 * it, so setup has to come before anything whose messages matter.
 */
#include "engine_library.h"

#include <dlfcn.h>

#include <stdexcept>

namespace engine_test {

// The callback is a plain function pointer, so the box arrives as ctx. The text is copied by its
// length, and the lock is released before the waiters wake.
int post_box::post(void* ctx, long long port, const char* utf8, size_t len) {
  auto* self = static_cast<post_box*>(ctx);
  {
    std::lock_guard lock(self->mutex_);
    self->texts_[port].emplace_back(utf8, len);
  }
  self->cv_.notify_all();
  return 1;
}

std::vector<std::string> post_box::texts(long long port) {
  std::lock_guard lock(mutex_);
  return texts_[port];
}

void post_box::clear(long long port) {
  std::lock_guard lock(mutex_);
  texts_[port].clear();
}

// pred runs with mutex_ held, so it must not call texts, clear or wait on the same box, or it
// would deadlock. It is evaluated again only after a post to some port, and once more at the
// timeout.
bool post_box::wait(long long port, const std::function<bool(const std::vector<std::string>&)>& pred,
                    std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, timeout, [&] { return pred(texts_[port]); });
}

namespace {

template <typename T>
void bind(void* handle, T& fn, const char* name) {
  void* sym = dlsym(handle, name);
  if (!sym) throw std::runtime_error(std::string("missing symbol ") + name);
  fn = reinterpret_cast<T>(sym);
}

std::string text(char* r) {
  if (!r) throw std::runtime_error("engine returned null");
  return std::string(r);
}

}  // namespace

post_box& engine_library::box() {
  static post_box b;
  return b;
}

KrPostApi* engine_library::api() {
  // Static, so the pointer given to the engine stays valid after the call returns.
  static KrPostApi a{sizeof(KrPostApi), &box(), &post_box::post};
  return &a;
}

engine_library& engine_library::get() {
  static engine_library lib = [] {
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test.
    void* h = dlopen(ENGINE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!h) throw std::runtime_error(std::string("dlopen: ") + dlerror());
    engine_library l{};
    bind(h, l.setupOnce, "setupOnce");
    bind(h, l.setup, "setup");
    bind(h, l.parse, "parse");
    bind(h, l.changeConfigOptions, "changeConfigOptions");
    bind(h, l.start, "start");
    bind(h, l.stop, "stop");
    bind(h, l.restart, "restart");
    bind(h, l.startCommandClient, "startCommandClient");
    bind(h, l.stopCommandClient, "stopCommandClient");
    bind(h, l.urlTest, "urlTest");
    return l;
  }();
  return lib;
}

std::string engine_library::call_setup(const std::string& base, const std::string& working, const std::string& temp,
                                       long long port) {
  setupOnce(api());
  // The entry points take char*, so each argument needs a writable copy that lives until the call
  // returns.
  std::string b = base, w = working, t = temp;
  return text(setup(b.data(), w.data(), t.data(), port, 0));
}

std::string engine_library::call_parse(const std::string& final_path, const std::string& temp_path) {
  std::string f = final_path, t = temp_path;
  return text(parse(f.data(), t.data(), 0));
}

std::string engine_library::call_options(const std::string& json) {
  std::string j = json;
  return text(changeConfigOptions(j.data()));
}

std::string engine_library::call_start(const std::string& path) {
  std::string p = path;
  return text(start(p.data(), 0));
}

std::string engine_library::call_stop() { return text(stop()); }

std::string engine_library::call_restart(const std::string& path) {
  std::string p = path;
  return text(restart(p.data(), 0));
}

std::string engine_library::call_url_test(const std::string& tag) {
  std::string t = tag;
  return text(urlTest(t.data()));
}

}  // namespace engine_test
