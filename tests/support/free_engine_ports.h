#pragma once

#include <QByteArray>

#include "support/local_http_server.h"

namespace testing_support {

// The connect flow's engine on free local ports instead of the fixed ones
// (environment overrides of the settings "mixed_port" and "local_dns_port"),
// for as long as this lives: the test then runs beside a running app.
class FreeEnginePorts {
 public:
  FreeEnginePorts() {
    while (dns == mixed) dns = LocalHttpServer::unusedPort();
    qputenv("QINGSUN_MIXED_PORT", QByteArray::number(mixed));
    qputenv("QINGSUN_LOCAL_DNS_PORT", QByteArray::number(dns));
  }
  ~FreeEnginePorts() {
    qunsetenv("QINGSUN_MIXED_PORT");
    qunsetenv("QINGSUN_LOCAL_DNS_PORT");
  }
  FreeEnginePorts(const FreeEnginePorts&) = delete;
  FreeEnginePorts& operator=(const FreeEnginePorts&) = delete;

  const quint16 mixed = LocalHttpServer::unusedPort();
  quint16 dns = LocalHttpServer::unusedPort();
};

}  // namespace testing_support
