#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace connect_e2e {

// Debian's shadowsocks and trojan servers on free loopback ports, stopped
// by their process ids when the object goes.
class NodeServer {
 public:
  static bool haveShadowsocks();
  static bool haveTrojan();

  bool startShadowsocks(const QString& password, const QString& method);
  bool startTrojan(const QString& password);
  ~NodeServer();

  quint16 port() const { return port_; }
  // The stand-in server's local node record for this server.
  QString localNodeJson() const { return node_; }
  const QString& error() const { return error_; }

 private:
  bool waitListening();
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<QProcess> process_;
  quint16 port_ = 0;
  QString node_;
  QString error_;
};

}  // namespace connect_e2e
