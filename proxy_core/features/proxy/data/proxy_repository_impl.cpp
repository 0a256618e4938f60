/*
 * Adapts the engine service to the app's proxy records. Group messages pass through toEntities(),
 * and errors in that stream are logged and become failure values. A delay test runs as a deferred
 * task whose exceptions take the same route through unexpectedFrom(), while an error the engine
 * returns is wrapped in runUrlTest().
 */
#include "proxy_core/features/proxy/data/proxy_repository_impl.h"

#include <QHash>

#include "proxy_core/core/logger/logger.h"
#include "proxy_core/utils/stream_exception_handler.h"
#include "runtime/error_text.h"

namespace proxy_core {

namespace {
const Logger& log() {
  static const Logger l(QStringLiteral("ProxyRepositoryImpl"));
  return l;
}

// An empty trace becomes none, so the failure does not carry a blank one.
std::optional<QString> traceOrNull(const QString& trace) {
  return trace.isEmpty() ? std::nullopt : std::optional<QString>(trace);
}

ProxyFailure unexpectedFrom(const std::exception_ptr& error, const QString& stackTrace) {
  return ProxyFailure::unexpected(rt::describeError(error), traceOrNull(stackTrace));
}
}  // namespace

ProxyRepositoryImpl::ProxyRepositoryImpl(std::shared_ptr<SingboxService> singbox) : singbox_(std::move(singbox)) {}

bool ProxyRepositoryImpl::isTestableGroup(const QString& tag) {
  return tag == QLatin1String("auto") || tag == QLatin1String("select");
}

ProxyRepository::Groups ProxyRepositoryImpl::toEntities(const SingboxService::Groups& groups) {
  QHash<QString, QString> selectedOf;
  // A full first pass is needed because an item may name a group that comes later in the message.
  // If a tag repeats, the last group's selection counts.
  for (const auto& g : groups) selectedOf.insert(g.tag, g.selected);
  Groups out;
  out.reserve(groups.size());
  for (const auto& g : groups) {
    ProxyGroupEntity group{g.tag, g.type, g.selected, {}};
    group.items.reserve(g.items.size());
    for (const auto& i : g.items) {
      const auto it = selectedOf.constFind(i.tag);
      // An item that is itself a group also shows that group's choice: if "select" lists "auto"
      // and "auto" has "n1" selected, the item "auto" carries "n1". An item that is no group gets
      // none.
      group.items.push_back(
          {i.tag, i.type, i.urlTestDelay, it == selectedOf.cend() ? std::nullopt : std::optional<QString>(*it)});
    }
    out.push_back(std::move(group));
  }
  return out;
}

rt::ValueStream<ProxyRepository::GroupsOrFailure> ProxyRepositoryImpl::watchActiveProxies() {
  auto entities = singbox_->watchActiveGroups().map(&ProxyRepositoryImpl::toEntities);
  return StreamExceptionHandler::handleExceptions(entities, [](const std::exception_ptr& error, const QString& trace) {
    log().error(QStringLiteral("error watching active proxies"), rt::describeError(error), traceOrNull(trace));
    return unexpectedFrom(error, trace);
  });
}

rt::Deferred<void, ProxyFailure> ProxyRepositoryImpl::urlTest(QString groupTag) {
  // The lambda copies the service pointer and the tag and calls a static function, so the task
  // does not depend on this repository staying alive.
  return exceptionHandler([singbox = singbox_, groupTag] { return runUrlTest(singbox, groupTag); }, &unexpectedFrom);
}

rt::Task<std::expected<void, ProxyFailure>> ProxyRepositoryImpl::runUrlTest(std::shared_ptr<SingboxService> singbox,
                                                                            QString tag) {
  // Another tag is not refused: the test runs on "select" in its place, and the caller sees that
  // test's result.
  if (!isTestableGroup(tag)) {
    log().warning(QStringLiteral("only proxy group can do url test"));
    tag = QStringLiteral("select");
  }
  const auto result = co_await singbox->urlTest(tag)();
  if (!result) co_return std::expected<void, ProxyFailure>(std::unexpect, ProxyFailure::unexpected(result.error()));
  co_return std::expected<void, ProxyFailure>();
}

}  // namespace proxy_core
