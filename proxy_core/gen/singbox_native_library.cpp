/*
 * Forwards typed Qt calls to C functions found in the opened library. A method resolves its
 * function pointer, turns any texts into UTF-8 buffers and wraps the C text that comes back, if
 * there is one, in a QString. The pointers are cached in symbols_, which concurrent callers share:
 * known ones are read without a lock, while a first lookup takes resolveMutex_.
 */
#include "proxy_core/gen/singbox_native_library.h"

#include <dlfcn.h>
#include <QByteArray>

#include "runtime/error_text.h"

namespace proxy_core {

namespace {

// Indexed by Symbol, so the order must match that enum: kParse is 2 and picks "parse". A name out
// of place would be called through another function's signature.
constexpr const char* kSymbolNames[] = {
    "setupOnce",         "setup",  "parse", "changeConfigOptions", "start", "stop", "restart", "startCommandClient",
    "stopCommandClient", "urlTest"};

using SetupOnceFn = void (*)(void*);
using SetupFn = char* (*)(char*, char*, char*, long long, unsigned char);
using ParseFn = char* (*)(char*, char*, unsigned char);
using ChangeConfigOptionsFn = char* (*)(char*);
using StartFn = char* (*)(char*, unsigned char);
using StopFn = char* (*)();
using StartCommandClientFn = char* (*)(int, long long);
using StopCommandClientFn = char* (*)(int);
using UrlTestFn = char* (*)(char*);

// The engine owns the returned text; a null result counts as empty.
QString resultText(const char* result) { return result ? QString::fromUtf8(result) : QString(); }

// The function types above take their booleans as one byte, here exactly 0 or 1.
unsigned char flag(bool b) { return b ? 1 : 0; }

}  // namespace

template <class Fn>
Fn SingboxNativeLibrary::resolve(Symbol symbol) {
  // Fast path for a symbol already found; the acquire pairs with the release store below. Nothing
  // checks Fn against the library, so the caller must pass the type that fits the symbol.
  if (void* p = symbols_[symbol].load(std::memory_order_acquire)) return reinterpret_cast<Fn>(p);
  std::lock_guard lock(resolveMutex_);
  // Another thread may have stored the pointer while this one waited. The mutex already orders the
  // two, so a relaxed load is enough.
  if (void* p = symbols_[symbol].load(std::memory_order_relaxed)) return reinterpret_cast<Fn>(p);
  dlerror();
  void* p = dlsym(handle_, kSymbolNames[symbol]);
  if (!p) {
    const char* why = dlerror();
    throw rt::Error(QStringLiteral("failed to look up symbol '%1': %2")
                        .arg(QString::fromLatin1(kSymbolNames[symbol]),
                             why ? QString::fromLocal8Bit(why) : QStringLiteral("not found")));
  }
  symbols_[symbol].store(p, std::memory_order_release);
  return reinterpret_cast<Fn>(p);
}

// Argument copies live for the call only: the engine copies what it keeps.

void SingboxNativeLibrary::setupOnce(const void* postApi) {
  // The C signature takes a plain void*, so the const is cast away to fit it.
  resolve<SetupOnceFn>(kSetupOnce)(const_cast<void*>(postApi));
}

QString SingboxNativeLibrary::setup(const QString& baseDir, const QString& workingDir, const QString& tempDir,
                                    std::int64_t statusPort, bool debug) {
  auto fn = resolve<SetupFn>(kSetup);
  // The C parameters are non-const char*, hence data() on local copies rather than constData().
  QByteArray base = baseDir.toUtf8(), working = workingDir.toUtf8(), temp = tempDir.toUtf8();
  return resultText(fn(base.data(), working.data(), temp.data(), static_cast<long long>(statusPort), flag(debug)));
}

QString SingboxNativeLibrary::parse(const QString& path, const QString& tempPath, bool debug) {
  auto fn = resolve<ParseFn>(kParse);
  QByteArray finalPath = path.toUtf8(), temp = tempPath.toUtf8();
  return resultText(fn(finalPath.data(), temp.data(), flag(debug)));
}

QString SingboxNativeLibrary::changeConfigOptions(const QString& optionsJson) {
  auto fn = resolve<ChangeConfigOptionsFn>(kChangeConfigOptions);
  QByteArray json = optionsJson.toUtf8();
  return resultText(fn(json.data()));
}

QString SingboxNativeLibrary::start(const QString& configPath, bool disableMemoryLimit) {
  auto fn = resolve<StartFn>(kStart);
  QByteArray path = configPath.toUtf8();
  return resultText(fn(path.data(), flag(disableMemoryLimit)));
}

QString SingboxNativeLibrary::stop() { return resultText(resolve<StopFn>(kStop)()); }

QString SingboxNativeLibrary::restart(const QString& configPath, bool disableMemoryLimit) {
  // restart takes the same arguments as start and so shares StartFn.
  auto fn = resolve<StartFn>(kRestart);
  QByteArray path = configPath.toUtf8();
  return resultText(fn(path.data(), flag(disableMemoryLimit)));
}

QString SingboxNativeLibrary::startCommandClient(int command, std::int64_t port) {
  return resultText(resolve<StartCommandClientFn>(kStartCommandClient)(command, static_cast<long long>(port)));
}

QString SingboxNativeLibrary::stopCommandClient(int command) {
  return resultText(resolve<StopCommandClientFn>(kStopCommandClient)(command));
}

QString SingboxNativeLibrary::urlTest(const QString& groupTag) {
  auto fn = resolve<UrlTestFn>(kUrlTest);
  QByteArray tag = groupTag.toUtf8();
  return resultText(fn(tag.data()));
}

}  // namespace proxy_core
