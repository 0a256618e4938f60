/*
 * Takes the caller's requests and turns start, stop and restart into jobs for one thread. The
 * public calls check and set the flags under mutex_, queue a job and return at once; an empty text
 * means accepted, and a later failure arrives as a status post. The job launches or halts the
 * instance, then job_done brings expect_running_ in line with running_. running_ is what is live
 * now, while expect_running_ is what the queued jobs should lead to.
 */
#include "service/engine_service.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/json_value.h"
#include "base/logger.h"
#include "base/port_poster.h"
#include "base/text_escape.h"
#include "config/engine_config.h"
#include "service/engine_instance.h"
#include "sysproxy/proxy_journal.h"

namespace engine {

namespace {

// Callers must pass an empty error and test that, not the text, because an empty file also gives
// an empty text.
std::string read_file(const std::filesystem::path& p, std::string& error) {
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    error = "cannot read " + quote_value(p.string(), 1024) + ": " + std::strerror(errno);
    return {};
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Writes beside the target with owner-only permissions, syncs, renames.
std::string write_atomically(const std::filesystem::path& target, const std::string& text) {
  // Process id and counter keep temporary names apart, as in config.json.tmp-4120-0 and then
  // config.json.tmp-4120-1. Staying in the target's directory keeps the rename within one file
  // system.
  static std::atomic<unsigned> counter{0};
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  std::filesystem::path tmp = target;
  tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot write " + quote_value(tmp.string(), 1024) + ": " + std::strerror(errno);
  const char* p = text.data();
  std::size_t left = text.size();
  // write may accept only part of the text: if 4096 of 10000 bytes are taken, the next round sends
  // the remaining 5904.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string err = "cannot write " + quote_value(tmp.string(), 1024) + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return err;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  ::fchmod(fd, 0600);
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    std::string err = "cannot write " + quote_value(tmp.string(), 1024) + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return err;
  }
  // rename replaces the target in one step, so a reader sees either the old file or the whole new
  // one.
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    std::string err = "cannot replace " + quote_value(target.string(), 1024) + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return err;
  }
  return {};
}

// Replaces the logger's list, so values of an earlier configuration do not stay in it. launch
// calls this before it opens the log and builds the instance.
void register_secrets(const engine_config& cfg) {
  auto& log = logger::instance();
  log.clear_secrets();
  for (const auto& o : cfg.outbounds) log.add_secret(o.password);
  if (const json_value* e = cfg.document.find("experimental"))
    if (const json_value* c = e->find("clash_api"))
      if (const json_value* s = c->find("secret"); s && s->is_string()) log.add_secret(s->as_string());
}

}  // namespace

engine_service& engine_service::instance() {
  // Never deleted, so no destructor runs at process exit while the job thread may still be using
  // the object.
  static auto* s = new engine_service();
  return *s;
}

engine_service::engine_service() = default;

std::filesystem::path engine_service::resolve(const std::string& path) const {
  std::filesystem::path p(path);
  if (p.is_relative() && !working_.empty()) return working_ / p;
  return p;
}

// Locks mutex_ itself, so it must not be called with that mutex held. The port is copied out and
// the post is made unlocked.
void engine_service::post_status(const char* status, const char* alert, const std::string& message) {
  json_value v = json_value::make_object();
  v.set("status", status);
  if (alert) {
    v.set("alert", alert);
    v.set("message", message);
  }
  long long port;
  {
    std::lock_guard lock(mutex_);
    port = status_port_;
  }
  port_poster::instance().post(port, v.dump());
}

std::string engine_service::setup(const std::string& base, const std::string& working, const std::string& temp,
                                  long long port, bool) {
  if (working.empty()) return "setup: the working directory is empty";
  for (const auto& d : {base, working, temp}) {
    if (d.empty()) continue;
    std::error_code ec;
    std::filesystem::create_directories(d, ec);
    if (ec || !std::filesystem::is_directory(d))
      return "setup: cannot use directory " + quote_value(d, 1024) + ": " + ec.message();
  }
  bool idle;
  {
    std::lock_guard lock(mutex_);
    base_ = base;
    working_ = working;
    temp_ = temp;
    status_port_ = port;
    set_up_ = true;
    if (!jobs_) jobs_ = std::make_unique<job_queue>();
    // While an engine runs or is expected, the journal may be its own, and recovering would undo
    // its proxy settings.
    idle = !expect_running_ && !running_;
  }
  // A journal left by a run that did not stop: put the settings back.
  if (idle) {
    system_proxy(working).recover();
    proxy_journal::remove_stale_temporaries(working);
  }
  return {};
}

// Writes the parsed document back out, not the source text, and only after it has been accepted; a
// rejected configuration leaves the final file untouched.
std::string engine_service::parse(const std::string& final_path, const std::string& temp_path) {
  std::filesystem::path src, dst;
  {
    std::lock_guard lock(mutex_);
    src = resolve(temp_path);
    dst = resolve(final_path);
  }
  // Tested on the argument, because resolve turns an empty path into the working directory once
  // one is set.
  if (final_path.empty()) return "parse: the path of the validated configuration is empty";
  std::string error;
  std::string text = read_file(src, error);
  if (!error.empty()) return "parse: " + error;
  auto cfg = engine_config::parse(text);
  if (!cfg) return "invalid configuration: " + cfg.error();
  if (auto err = write_atomically(dst, cfg->document.dump(2) + "\n"); !err.empty()) return "parse: " + err;
  return {};
}

// Replaces the options as a whole, and keeps the old ones if the text is rejected. A running
// engine is not touched; the next launch copies the new options.
std::string engine_service::change_options(const std::string& json) {
  auto o = engine_options::from_json_text(json);
  if (!o) return o.error();
  std::lock_guard lock(mutex_);
  options_ = std::move(*o);
  return {};
}

std::string engine_service::launch_guarded(const std::string& path) {
  std::string err;
  try {
    return launch(path);
  } catch (const std::bad_alloc&) {
    err = "engine error: out of memory";
  } catch (const std::exception& e) {
    err = std::string("engine error: ") + e.what();
  } catch (...) {
    err = "engine error";
  }
  try {
    // Matters when launch throws after it has set running_, for example while applying the system
    // proxy. If running_ was not yet set, halt returns at once.
    halt();  // whatever had started
  } catch (...) {
  }
  return err;
}

std::string engine_service::launch(const std::string& path) {
  std::filesystem::path file;
  engine_options opts;
  std::filesystem::path working;
  {
    // One copy under the lock, so a setup or change_options call during the launch cannot mix old
    // and new values.
    std::lock_guard lock(mutex_);
    file = resolve(path);
    opts = options_;
    working = working_;
  }
  std::string error;
  std::string text = read_file(file, error);
  if (!error.empty()) return "configuration: " + error;
  auto cfg = engine_config::parse(text);
  if (!cfg) return "invalid configuration: " + cfg.error();
  if (opts.enable_tun) {
    std::string tag;
    for (const auto& in : cfg->inbounds)
      if (in.type == "tun") tag = in.tag;
    return "this engine does not offer a virtual network interface (tun inbound" +
           (tag.empty() ? std::string() : " " + quote_value(tag)) +
           "); turn off \"enable-tun\" and use the system proxy";
  }
  register_secrets(*cfg);
  // The option wins over the configuration's level, and info is the default; log.disabled
  // overrides both, so even an option of debug ends as off.
  log_level level = opts.level.value_or(cfg->log.level.value_or(log_level::info));
  if (cfg->log.disabled) level = log_level::off;
  std::string output = cfg->log.output.empty() ? std::string() : (working / cfg->log.output).string();
  if (std::filesystem::path(cfg->log.output).is_absolute()) output = cfg->log.output;
  logger::instance().open(output, level, cfg->log.timestamp);
  if (!cfg->missing_rule_sets.empty()) {
    std::string names;
    for (const auto& n : cfg->missing_rule_sets) names += (names.empty() ? "" : ", ") + quote_value(n);
    log_warn("engine", "rule sets " + names +
                           " are not declared and no rule-set file exists here: rules naming them match nothing");
  }

  std::shared_ptr<engine_instance> inst;
  try {
    inst = std::make_shared<engine_instance>(*cfg, opts, [this] { publisher_.publish(); });
    inst->start();
  } catch (const std::exception& e) {
    log_error("engine", std::string("start failed: ") + e.what());
    return e.what();
  }
  {
    // Set only after start has succeeded, so url_test cannot pick up an instance that is still
    // binding its ports.
    std::lock_guard lock(mutex_);
    running_ = inst;
  }
  // Recovery comes before apply, so that the new proxy settings are not laid over those a former
  // run left behind.
  system_proxy stale(working.string());
  stale.recover();
  if (opts.set_system_proxy) {
    proxy_ = std::make_unique<system_proxy>(working.string());
    proxy_->apply(inst->mixed_port());
  }
  // The source does not own the instance, so halt must clear it before the instance goes away.
  engine_instance* raw = inst.get();
  publisher_.set_source([raw]() -> std::optional<std::string> { return raw->groups_json(); });
  log_info("engine", "started with " + std::to_string(cfg->outbounds.size()) + " outbounds, mixed port " +
                         std::to_string(inst->mixed_port()));
  return {};
}

// Moving running_ out under the lock leaves it null, so a second call finds nothing to stop.
void engine_service::halt() {
  std::shared_ptr<engine_instance> inst;
  {
    std::lock_guard lock(mutex_);
    inst = std::move(running_);
  }
  if (!inst) return;
  // publish calls the source under the publisher's mutex, so this waits for a report in progress,
  // and no later one can reach the instance.
  publisher_.set_source(nullptr);
  inst->stop();
  if (proxy_) {
    proxy_->restore();
    proxy_.reset();
  }
  log_info("engine", "stopped");
}

// With no job waiting, the real state becomes the expected one: after a failed start, running_ is
// null and start is accepted again. With a stop or restart still queued, the flag that call set
// must stand.
void engine_service::job_done() {
  std::lock_guard lock(mutex_);
  if (!jobs_->pending()) expect_running_ = running_ != nullptr;
}

std::string engine_service::start(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (!set_up_) return "the engine is not set up";
  if (expect_running_) return "the engine is already running";
  // Set here and not in the job, so a second start is refused even before the first has run.
  expect_running_ = true;
  jobs_->push([this, path] {
    post_status("Starting");
    std::string err = launch_guarded(path);
    job_done();  // before the post: a caller that sees it may start again
    if (err.empty()) {
      post_status("Started");
      publisher_.publish();
    } else {
      post_status("Stopped", "startService", err);
    }
  });
  return {};
}

std::string engine_service::stop() {
  std::lock_guard lock(mutex_);
  if (!set_up_ || !expect_running_) return {};
  expect_running_ = false;
  jobs_->push([this] {
    bool was_running;
    {
      std::lock_guard l(mutex_);
      was_running = running_ != nullptr;
    }
    // If the start queued before this stop failed, it has already posted Stopped, and nothing more
    // is posted here.
    if (was_running) {
      post_status("Stopping");
      try {
        halt();
      } catch (const std::exception& e) {
        log_error("engine", std::string("stop: ") + e.what());
      }
    }
    job_done();
    if (was_running) post_status("Stopped");
  });
  return {};
}

// Does not look at expect_running_, so it also works as a start when nothing runs; halt then does
// nothing.
std::string engine_service::restart(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (!set_up_) return "the engine is not set up";
  expect_running_ = true;
  jobs_->push([this, path] {
    post_status("Starting");
    try {
      halt();
    } catch (const std::exception& e) {
      log_error("engine", std::string("restart: ") + e.what());
    }
    std::string err = launch_guarded(path);
    job_done();
    if (err.empty()) {
      post_status("Started");
      publisher_.publish();
    } else {
      post_status("Stopped", "startService", err);
    }
  });
  return {};
}

std::string engine_service::start_command_client(int command, long long port) {
  if (command != 13) return "unknown command " + std::to_string(command);
  publisher_.set_port(port);
  // set_port has just cleared the last text, so a new client gets the current groups even if they
  // have not changed.
  publisher_.publish();
  return {};
}

std::string engine_service::stop_command_client(int command) {
  if (command != 13) return "unknown command " + std::to_string(command);
  publisher_.set_port(std::nullopt);
  return {};
}

std::string engine_service::url_test(const std::string& tag) {
  std::shared_ptr<engine_instance> inst;
  {
    std::lock_guard lock(mutex_);
    // The shared pointer keeps the instance from being destroyed if the job thread halts it
    // meanwhile. An empty result means the test was queued, not that it has finished.
    inst = running_;
  }
  if (!inst) return "the engine is not running";
  if (!inst->has_group(tag)) return quote_value(tag) + " is not an outbound group";
  inst->url_test(tag);
  return {};
}

}  // namespace engine
