// The journal of a system-proxy change, kept in the working directory from
// before the first setting changes until the previous settings are back:
// the backend, the settings before, and what the engine applied.
#pragma once

#include <optional>
#include <string>

#include "sysproxy/proxy_backend.h"

namespace engine {

struct proxy_journal {
  std::string backend;
  proxy_settings previous;
  proxy_settings applied;

  static std::string path_in(const std::string& working_dir);
  static std::optional<proxy_journal> load(const std::string& path);
  bool save(const std::string& path) const;  // atomic and synced
  static void remove(const std::string& path);
  // Removes the temporaries ("<journal>.tmp-<pid>") that writers which are
  // no longer running left behind.
  static void remove_stale_temporaries(const std::string& working_dir);

  // Writes beside the target, syncs the file, renames, syncs the folder.
  static bool write_synced(const std::string& path, const std::string& text);
};

}  // namespace engine
