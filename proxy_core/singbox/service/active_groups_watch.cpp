#include "proxy_core/singbox/service/active_groups_watch.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "runtime/error_text.h"
#include "runtime/json_reader.h"

namespace proxy_core {

ActiveGroupsWatch::ActiveGroupsWatch(std::shared_ptr<SingboxNativeLibrary> library)
    : library_(std::move(library)), logger_(QStringLiteral("FFISingboxService.[ActiveGroupsClient]")) {
  // The handler holds copies, not the watch: a listener may end the watch
  // while a message is being delivered.
  port_ = std::make_unique<rt::ReceivePort>(
      [groups = groups_, logger = logger_](const QByteArray& message) { deliver(groups, logger, message); });
}

std::shared_ptr<ActiveGroupsWatch> ActiveGroupsWatch::open(std::shared_ptr<SingboxNativeLibrary> library) {
  std::shared_ptr<ActiveGroupsWatch> watch(new ActiveGroupsWatch(std::move(library)));
  const QString error = watch->library_->startCommandClient(kCommand, watch->port());
  if (!error.isEmpty()) {
    watch->logger_.error(QStringLiteral("error starting: ") + error);
    watch->port_->close();
    watch->library_.reset();  // nothing to stop
    throw rt::Error(error);
  }
  return watch;
}

ActiveGroupsWatch::~ActiveGroupsWatch() {
  port_->close();
  groups_.close();
  if (!library_) return;
  logger_.debug(QStringLiteral("stopping"));
  try {
    const QString error = library_->stopCommandClient(kCommand);
    if (!error.isEmpty()) logger_.error(QStringLiteral("failed stopping: ") + error);
  } catch (...) {
    logger_.error(QStringLiteral("failed stopping"), std::current_exception());
  }
}

void ActiveGroupsWatch::deliver(const rt::ValueStream<Groups>& groups, const Logger& logger,
                                const QByteArray& message) {
  // Ports carry only texts, so there is no "unexpected type" case here.
  auto out = groups;
  const QString text = QString::fromUtf8(message);
  if (text.startsWith(QStringLiteral("error:"))) {
    logger.error(text);
    out.addError(std::make_exception_ptr(rt::Error(text.mid(6))));
    return;
  }
  try {
    out.add(decode(message));
  } catch (...) {
    out.addError(std::current_exception());
  }
}

ActiveGroupsWatch::Groups ActiveGroupsWatch::decode(const QByteArray& message) {
  nlohmann::json json;
  try {
    json = rt::json_reader::parse(rt::json_reader::view(message));
  } catch (const rt::json_reader::TooDeep&) {
    throw rt::Error(QStringLiteral("group message nested too deeply: ") +
                    rt::json_reader::excerpt(rt::json_reader::view(message)));
  }
  if (!json.is_array()) throw rt::Error(QStringLiteral("group message is not a list"));
  Groups list;
  list.reserve(json.size());
  for (const auto& g : json) list.push_back(SingboxOutboundGroup::fromJson(g));
  return list;
}

namespace {

// One watcher's hold on the shared watch.
struct Lease {
  std::shared_ptr<ActiveGroupsWatch> watch;
  rt::ValueStream<ActiveGroupsWatch::Groups> source;
  rt::Subscription forward;
};

}  // namespace

rt::ValueStream<ActiveGroupsWatch::Groups> ActiveGroupsWatch::lease(std::shared_ptr<ActiveGroupsWatch> watch) {
  rt::ValueStream<Groups> out;
  auto held = std::make_shared<Lease>();
  held->source = watch->groups_;
  held->watch = std::move(watch);
  auto weakOut = out.weak();
  // The hooks own the lease, so a stream dropped unheard gives it back too.
  out.setHooks(
      [held, weakOut] {
        auto self = weakOut.lock();
        if (!held->watch || !self) return;
        // The forwarder holds the stream strongly while it is listened to;
        // the last listener's leaving breaks that loop below.
        held->forward = held->source.listen([s = *self](const Groups& g) mutable { s.add(g); },
                                            [s = *self](std::exception_ptr e) mutable { s.addError(std::move(e)); });
      },
      [held, weakOut] {
        held->forward.cancel();
        held->watch.reset();
        if (auto self = weakOut.lock()) self->close();
      });
  return out;
}

}  // namespace proxy_core
