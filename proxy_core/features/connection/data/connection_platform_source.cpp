#include "proxy_core/features/connection/data/connection_platform_source.h"

#include <unistd.h>

namespace proxy_core {

rt::Task<bool> ConnectionPlatformSourceImpl::checkPrivilege() {
  // geteuid cannot fail on POSIX systems.
  co_return ::geteuid() == 0;
}

}  // namespace proxy_core
