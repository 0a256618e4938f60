/*
 * Runs real shadowsocks and trojan servers as child processes on unused loopback ports, so that a
 * test has nodes to connect to. Each start method picks a port, launches the program, records the
 * matching node description as JSON, and reports success only once the port accepts a connection.
 * The trojan variant first creates a certificate and a configuration file in a temporary directory
 * that lives as long as the object.
 */
#include "node_servers.h"

#include <QFile>
#include <QTcpSocket>
#include <QThread>

#include "support/dies_with_parent.h"
#include "support/local_http_server.h"

namespace connect_e2e {

bool NodeServer::haveShadowsocks() { return QFile::exists("/usr/bin/ss-server"); }
bool NodeServer::haveTrojan() { return QFile::exists("/usr/bin/trojan") && QFile::exists("/usr/bin/openssl"); }

// Asks the process to end and kills it only if it is still running after 3 seconds.
NodeServer::~NodeServer() {
  if (process_ && process_->state() != QProcess::NotRunning) {
    process_->terminate();
    if (!process_->waitForFinished(3000)) process_->kill();
  }
}

// Tries to connect up to 100 times, pausing 50 ms after each failure, and gives up early when the
// process has exited. The error text then carries what the server wrote to stderr.
bool NodeServer::waitListening() {
  for (int i = 0; i < 100; ++i) {
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port_);
    if (s.waitForConnected(100)) return true;
    if (process_->state() == QProcess::NotRunning) break;
    QThread::msleep(50);
  }
  error_ = QStringLiteral("not listening: ") + QString::fromUtf8(process_->readAllStandardError());
  return false;
}

bool NodeServer::startShadowsocks(const QString& password, const QString& method) {
  port_ = testing_support::LocalHttpServer::unusedPort();
  process_ = std::make_unique<QProcess>();
  testing_support::dieWithParent(*process_);
  process_->start(QStringLiteral("/usr/bin/ss-server"),
                  {"-s", "127.0.0.1", "-p", QString::number(port_), "-k", password, "-m", method});
  // The method and password go in through one arg() call, so a marker such as %3 inside the method
  // is not replaced again.
  node_ =
      QStringLiteral(R"({"type": "shadowsocks", "host": "127.0.0.1", "port": %1, "method": "%2", "password": "%3"})")
          .arg(port_)
          .arg(method, password);
  return process_->waitForStarted() && waitListening();
}

bool NodeServer::startTrojan(const QString& password) {
  dir_ = std::make_unique<QTemporaryDir>();
  const QString d = dir_->path();
  // A self-signed certificate: operator nodes are used without checking theirs.
  QProcess openssl;
  openssl.start(
      QStringLiteral("/usr/bin/openssl"),
      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", d + "/key.pem",
       "-out", d + "/cert.pem", "-days", "2", "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost"});
  if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0) {
    error_ = QStringLiteral("openssl: ") + QString::fromUtf8(openssl.readAllStandardError());
    return false;
  }
  port_ = testing_support::LocalHttpServer::unusedPort();
  // Trojan forwards traffic it does not recognise to its remote address; an unused port gives it
  // no server there.
  const quint16 fallback = testing_support::LocalHttpServer::unusedPort();
  QFile config(d + "/server.json");
  if (!config.open(QIODevice::WriteOnly)) return false;
  config.write(QStringLiteral(R"({"run_type": "server", "local_addr": "127.0.0.1", "local_port": %1,
      "remote_addr": "127.0.0.1", "remote_port": %2, "password": ["%3"], "log_level": 3,
      "ssl": {"cert": "%4/cert.pem", "key": "%4/key.pem", "key_password": "", "alpn": ["http/1.1"]},
      "tcp": {"prefer_ipv4": true, "no_delay": true, "keep_alive": true}})")
                   .arg(port_)
                   .arg(fallback)
                   .arg(password, d)
                   .toUtf8());
  // Closing writes out the buffered text before trojan opens the file.
  config.close();
  process_ = std::make_unique<QProcess>();
  testing_support::dieWithParent(*process_);
  process_->start(QStringLiteral("/usr/bin/trojan"), {"-c", d + "/server.json"});
  node_ = QStringLiteral(R"({"type": "trojan", "host": "127.0.0.1", "port": %1, "password": "%2", "sni": "localhost"})")
              .arg(port_)
              .arg(password);
  return process_->waitForStarted() && waitListening();
}

}  // namespace connect_e2e
