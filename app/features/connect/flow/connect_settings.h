#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The public endpoints the generated configuration names, kept as settings
// (local runs and tests point them at loopback).
struct ConnectSettings {
  QString resolverA;         // remote DNS, IPv4 address
  QString resolverB;         // direct DNS, IPv4 address
  QString dohHost;           // DNS-over-HTTPS resolver
  QStringList dohAddresses;  // its fixed addresses (IPv4 first, then IPv6)
  QString checkHost;         // connectivity-check host name
  QString apiDomainKeyword;  // main label of the API server's domain
  // The engine's local ports ("mixed_port", "local_dns_port"): the fixed
  // ones unless a test, which may run beside a running app, picks others.
  int mixedPort = 0;
  int localDnsPort = 0;

  static ConnectSettings fromSettings();
  // The host name of an address such as "https://api.example.com:8443/x".
  static QString hostOf(const QString& baseUrl);
  // "example" of "api.example.com"; the address itself for IP addresses.
  static QString mainLabelOf(const QString& host);
};

}  // namespace app
