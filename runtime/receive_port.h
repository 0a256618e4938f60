#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <memory>

#include "abi/kr_post_api.h"

namespace rt {

// A port that native threads can post texts to; messages reach `onMessage`
// on the thread that opened the port (the UI loop), in the order posted.
// After close() (or destruction) anything still queued or posted is dropped.
class ReceivePort {
 public:
  using Handler = std::function<void(const QByteArray& utf8)>;

  explicit ReceivePort(Handler onMessage);
  ~ReceivePort();
  ReceivePort(const ReceivePort&) = delete;
  ReceivePort& operator=(const ReceivePort&) = delete;

  std::int64_t port() const { return port_; }
  void close();
  bool isClosed() const;

  // Posts a copy of the text to `port` from any thread; false when the port
  // is unknown or closed.
  static bool post(std::int64_t port, const char* utf8, std::size_t len);
  // The posting interface handed to the engine; valid for the process.
  static const KrPostApi* postApi();

  struct Entry;

 private:
  std::int64_t port_;
  std::shared_ptr<Entry> entry_;
};

}  // namespace rt
