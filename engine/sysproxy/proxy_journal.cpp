/*
 * Stores and loads the record that lets a later process undo a proxy change. Saving turns the
 * backend name and both setting maps into JSON and replaces the file in one step through
 * write_synced(), which the file backend shares. Loading accepts a complete record or nothing.
 * Temporary files carry the writer's process id, which is how leftovers are told from files still
 * being written.
 */
#include "sysproxy/proxy_journal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/json_value.h"

namespace engine {

namespace {

json_value to_json(const proxy_settings& s) {
  json_value o = json_value::make_object();
  for (const auto& [k, v] : s) o.set(k, v);
  return o;
}

std::optional<proxy_settings> from_json(const json_value* v) {
  if (!v || !v->is_object()) return std::nullopt;
  proxy_settings s;
  for (const auto& [k, val] : v->as_object()) {
    // One value that is no string rejects the whole map, so a damaged journal is not restored in
    // part.
    if (!val.is_string()) return std::nullopt;
    s[k] = val.as_string();
  }
  return s;
}

}  // namespace

std::string proxy_journal::path_in(const std::string& working_dir) {
  return (std::filesystem::path(working_dir) / "system-proxy.journal").string();
}

// A missing file and a damaged one both give nullopt; a caller that must tell them apart has to
// check for the file itself.
std::optional<proxy_journal> proxy_journal::load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  try {
    json_value v = json_value::parse(ss.str());
    const json_value* b = v.find("backend");
    auto prev = from_json(v.find("previous"));
    auto applied = from_json(v.find("applied"));
    if (!b || !b->is_string() || !prev || !applied) return std::nullopt;
    return proxy_journal{b->as_string(), *prev, *applied};
  } catch (const json_error&) {
    return std::nullopt;
  }
}

bool proxy_journal::save(const std::string& path) const {
  json_value v = json_value::make_object();
  v.set("backend", backend);
  v.set("previous", to_json(previous));
  v.set("applied", to_json(applied));
  return write_synced(path, v.dump(2) + "\n");
}

void proxy_journal::remove(const std::string& path) {
  ::unlink(path.c_str());
  std::string dir = std::filesystem::path(path).parent_path().string();
  // Syncing the folder makes the removal last through a power failure; otherwise the journal could
  // reappear. A bare file name has an empty parent, hence the ".".
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

void proxy_journal::remove_stale_temporaries(const std::string& working_dir) {
  const std::string prefix = std::filesystem::path(path_in(working_dir)).filename().string() + ".tmp-";
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(working_dir, ec)) {
    std::string name = e.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    std::string digits = name.substr(prefix.size());
    // At most ten digits keep std::stol within a 64-bit long, so it cannot throw here.
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    long pid = std::stol(digits);
    // Ours is never in flight here (set-up runs while nothing is applied).
    bool writer_alive = pid != ::getpid() && pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
    if (!writer_alive) ::unlink(e.path().c_str());
  }
}

bool proxy_journal::write_synced(const std::string& path, const std::string& text) {
  // The temporary lies in the target's folder because rename() is atomic only within one file
  // system.
  std::string tmp = path + ".tmp-" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    // write() may take fewer bytes than asked, so the loop goes on from where it stopped.
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file. A failure in any step up to the rename drops the temporary and keeps the old
  // target.
  bool ok = ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  std::string dir = std::filesystem::path(path).parent_path().string();
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace engine
