#pragma once

#include <memory>

#include "proxy_core/features/proxy/data/proxy_repository.h"
#include "proxy_core/singbox/service/singbox_service.h"
#include "proxy_core/utils/exception_handler.h"

namespace proxy_core {

class ProxyRepositoryImpl final : public ProxyRepository, private ExceptionHandler {
 public:
  explicit ProxyRepositoryImpl(std::shared_ptr<SingboxService> singbox);

  rt::ValueStream<GroupsOrFailure> watchActiveProxies() override;
  rt::Deferred<void, ProxyFailure> urlTest(QString groupTag) override;

  // The engine's groups as entities; a member that is itself a group gets
  // that group's selected member.
  static Groups toEntities(const SingboxService::Groups& groups);
  // Delay tests only make sense on the groups; anything else tests "select".
  static bool isTestableGroup(const QString& tag);

 private:
  static rt::Task<std::expected<void, ProxyFailure>> runUrlTest(std::shared_ptr<SingboxService> singbox, QString tag);

  std::shared_ptr<SingboxService> singbox_;
};

}  // namespace proxy_core
