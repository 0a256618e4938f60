/*
 * Reads the connect flow's endpoints and ports from the settings, passing along fallback values.
 * The fallback for the API keyword is computed: hostOf() reduces the base address to its host, and
 * mainLabelOf() reduces that to one label.
 */
#include "app/features/connect/flow/connect_settings.h"

#include <QHostAddress>
#include <QUrl>

#include "app/features/connect/flow/engine_config_builder.h"
#include "runtime/settings.h"

namespace app {

ConnectSettings ConnectSettings::fromSettings() {
  const auto& s = rt::Settings::instance();
  ConnectSettings c;
  c.resolverA = s.text(QStringLiteral("dns_resolver_a"), QStringLiteral("8.8.8.8"));
  c.resolverB = s.text(QStringLiteral("dns_resolver_b"), QStringLiteral("223.5.5.5"));
  c.dohHost = s.text(QStringLiteral("doh_host"), QStringLiteral("cloudflare-dns.com"));
  c.dohAddresses = s.list(QStringLiteral("doh_addresses"),
                          {QStringLiteral("1.1.1.1"), QStringLiteral("1.0.0.1"), QStringLiteral("104.16.248.249"),
                           QStringLiteral("104.16.249.249"), QStringLiteral("2606:4700:4700::1111"),
                           QStringLiteral("2606:4700:4700::1001")});
  c.checkHost = s.text(QStringLiteral("connectivity_check_host"), QStringLiteral("www.gstatic.com"));
  c.apiDomainKeyword =
      s.text(QStringLiteral("domain_keyword"), mainLabelOf(hostOf(s.text(QStringLiteral("api_base_url")))));
  c.mixedPort = int(s.integer(QStringLiteral("mixed_port"), LocalPorts::mixed));
  c.localDnsPort = int(s.integer(QStringLiteral("local_dns_port"), LocalPorts::localDns));
  return c;
}

// The scheme is needed: QUrl reads a bare "api.example.com" as a path, which gives an empty host.
QString ConnectSettings::hostOf(const QString& baseUrl) { return QUrl(baseUrl).host(); }

QString ConnectSettings::mainLabelOf(const QString& host) {
  if (host.isEmpty() || !QHostAddress(host).isNull()) return host;
  // Skipping empty parts keeps a trailing dot from shifting the count: "api.example.com." still
  // has three labels, and index 1 is "example".
  const auto labels = host.split(u'.', Qt::SkipEmptyParts);
  if (labels.size() < 2) return host;
  return labels.at(labels.size() - 2);
}

}  // namespace app
