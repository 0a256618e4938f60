#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace proxy_core {

// The engine's ten C entry points over an open library handle. Each symbol
// is looked up by its exact name on its first call and kept; a missing one
// throws rt::Error from that call (and is looked up again next time).
// Safe to call from several threads at once. Results are the engine's
// texts: empty on success, else the failure message.
class SingboxNativeLibrary {
 public:
  explicit SingboxNativeLibrary(void* handle) : handle_(handle) {}
  SingboxNativeLibrary(const SingboxNativeLibrary&) = delete;
  SingboxNativeLibrary& operator=(const SingboxNativeLibrary&) = delete;

  void setupOnce(const void* postApi);
  QString setup(const QString& baseDir, const QString& workingDir, const QString& tempDir, std::int64_t statusPort,
                bool debug);
  QString parse(const QString& path, const QString& tempPath, bool debug);
  QString changeConfigOptions(const QString& optionsJson);
  QString start(const QString& configPath, bool disableMemoryLimit);
  QString stop();
  QString restart(const QString& configPath, bool disableMemoryLimit);
  QString startCommandClient(int command, std::int64_t port);
  QString stopCommandClient(int command);
  QString urlTest(const QString& groupTag);

 private:
  enum Symbol {
    kSetupOnce,
    kSetup,
    kParse,
    kChangeConfigOptions,
    kStart,
    kStop,
    kRestart,
    kStartCommandClient,
    kStopCommandClient,
    kUrlTest,
    kSymbolCount
  };
  template <class Fn>
  Fn resolve(Symbol symbol);

  void* handle_;
  std::atomic<void*> symbols_[kSymbolCount] = {};
  std::mutex resolveMutex_;
};

}  // namespace proxy_core
