/*
 * Carries texts from any thread to a handler on the thread that opened the port. A registry
 * guarded by g_mutex maps port numbers to shared entries, and post() queues a call on the entry's
 * receiver object. close() marks the entry, unregisters it and leaves the receiver to be deleted
 * by its own event loop.
 */
#include "runtime/receive_port.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace rt {

struct ReceivePort::Entry {
  QPointer<QObject> receiver;
  ReceivePort::Handler handler;
  std::atomic<bool> closed{false};
};

namespace {

std::mutex g_mutex;
std::unordered_map<std::int64_t, std::shared_ptr<ReceivePort::Entry>>& registry() {
  static std::unordered_map<std::int64_t, std::shared_ptr<ReceivePort::Entry>> r;
  return r;
}
std::int64_t g_next = 1000;

int postText(void*, long long port, const char* utf8, size_t len) { return ReceivePort::post(port, utf8, len) ? 1 : 0; }

const KrPostApi g_api{sizeof(KrPostApi), nullptr, &postText};

}  // namespace

ReceivePort::ReceivePort(Handler onMessage) : entry_(std::make_shared<Entry>()) {
  entry_->receiver = new QObject();
  entry_->handler = std::move(onMessage);
  std::lock_guard lock(g_mutex);
  // Incremented before use, so the first port is 1001.
  port_ = ++g_next;
  registry().emplace(port_, entry_);
}

ReceivePort::~ReceivePort() { close(); }

void ReceivePort::close() {
  if (entry_->closed.exchange(true)) return;
  {
    std::lock_guard lock(g_mutex);
    registry().erase(port_);
  }
  if (entry_->receiver) entry_->receiver->deleteLater();
}

bool ReceivePort::isClosed() const { return entry_->closed.load(); }

bool ReceivePort::post(std::int64_t port, const char* utf8, std::size_t len) {
  // The lock spans lookup and queueing so that texts posted to one port from
  // several threads keep one order.
  std::lock_guard lock(g_mutex);
  auto it = registry().find(port);
  if (it == registry().end() || it->second->closed.load() || !it->second->receiver) return false;
  std::shared_ptr<Entry> entry = it->second;
  QByteArray text(utf8 ? utf8 : "", utf8 ? static_cast<qsizetype>(len) : 0);
  // Queued even on the receiver's own thread, so the handler runs without g_mutex and may itself
  // post or close. The captured entry keeps the handler alive, and closed is tested again because
  // the port may close in between.
  QMetaObject::invokeMethod(
      entry->receiver.data(),
      [entry, text] {
        if (!entry->closed.load() && entry->handler) entry->handler(text);
      },
      Qt::QueuedConnection);
  return true;
}

const KrPostApi* ReceivePort::postApi() { return &g_api; }

}  // namespace rt
