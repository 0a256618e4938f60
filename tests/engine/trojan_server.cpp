/*
 * Makes throw-away certificates with openssl and runs trojan as child processes on free loopback
 * ports. The constructor prepares the certificates and remembers whether that worked; start() then
 * writes the server's JSON and launches it. start_client() and node() both use the port chosen by
 * start(), so they belong after it.
 */
#include "trojan_server.h"

#include <cstdlib>

namespace engine_test {

namespace {
// Goes through the shell with all output discarded; only exit status 0 counts as success.
bool run(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0; }
}  // namespace

trojan_server::trojan_server(std::string dir, std::string password)
    : dir_(std::move(dir)), password_(std::move(password)) {
  // Quoted for the shell commands, so a path with spaces stays one argument. The file calls use
  // the bare dir_.
  const std::string d = "'" + dir_ + "'";
  // Must exist before the third openssl command, which reads it. The names in it are what lets a
  // client that checks the host name accept "localhost" or 127.0.0.1.
  write_text(dir_ + "/leaf.ext", "basicConstraints=CA:FALSE\nsubjectAltName=DNS:localhost,IP:127.0.0.1\n");
  // Three steps, each needing the files of the one before: a self-signed authority, a key with a
  // signing request, and the request signed by that authority. The chain stops at the first
  // failure and leaves certs_ false.
  certs_ = run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + d +
               "/ca.key -out " + d + "/ca.pem -days 2 -subj '/CN=Engine Test CA'") &&
           run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + d + "/key.pem -out " +
               d + "/leaf.csr -subj '/CN=localhost'") &&
           run("openssl x509 -req -in " + d + "/leaf.csr -CA " + d + "/ca.pem -CAkey " + d +
               "/ca.key -CAcreateserial -out " + d + "/cert.pem -days 2 -extfile " + d + "/leaf.ext");
}

bool trojan_server::start() {
  if (!certs_) return false;
  port_ = free_port();
  // In server mode trojan passes connections that do not speak its protocol to remote_port. This
  // class starts nothing on that port.
  fallback_port_ = free_port();
  write_text(
      dir_ + "/trojan-server.json",
      "{\"run_type\":\"server\",\"local_addr\":\"127.0.0.1\",\"local_port\":" + std::to_string(port_) +
          ",\"remote_addr\":\"127.0.0.1\",\"remote_port\":" + std::to_string(fallback_port_) + ",\"password\":[" +
          quoted(password_) + "],\"log_level\":3,\"ssl\":{\"cert\":" + quoted(dir_ + "/cert.pem") +
          ",\"key\":" + quoted(dir_ + "/key.pem") +
          ",\"key_password\":\"\",\"prefer_server_cipher\":true,\"alpn\":[\"http/1.1\"],"
          "\"reuse_session\":true,\"session_ticket\":false,\"session_timeout\":600,\"plain_http_response\":\"\","
          "\"curves\":\"\",\"dhparam\":\"\"},\"tcp\":{\"prefer_ipv4\":true,\"no_delay\":true,\"keep_alive\":true,"
          "\"reuse_port\":false,\"fast_open\":false,\"fast_open_qlen\":20}}");
  // The configuration is complete on disk before the process starts. Success means that the port
  // accepts connections within 5 seconds, not just that the launch worked.
  server_ = child_process({"/usr/bin/trojan", "-c", dir_ + "/trojan-server.json"});
  return wait_listening(port_, 5000);
}

// Needs an earlier start(), because port_ goes into the configuration as the remote port and is 0
// until then. Verification is on: the server's certificate must chain to ca.pem and match the SNI
// "localhost".
bool trojan_server::start_client() {
  client_port_ = free_port();
  write_text(dir_ + "/trojan-client.json",
             "{\"run_type\":\"client\",\"local_addr\":\"127.0.0.1\",\"local_port\":" + std::to_string(client_port_) +
                 ",\"remote_addr\":\"127.0.0.1\",\"remote_port\":" + std::to_string(port_) + ",\"password\":[" +
                 quoted(password_) +
                 "],\"log_level\":3,\"ssl\":{\"verify\":true,\"verify_hostname\":true,\"cert\":" + quoted(ca_file()) +
                 ",\"sni\":\"localhost\",\"alpn\":[\"http/1.1\"],\"reuse_session\":true,"
                 "\"session_ticket\":false,\"curves\":\"\"},\"tcp\":{\"no_delay\":true,\"keep_alive\":true,"
                 "\"reuse_port\":false,\"fast_open\":false,\"fast_open_qlen\":20}}");
  client_ = child_process({"/usr/bin/trojan", "-c", dir_ + "/trojan-client.json"});
  return wait_listening(client_port_, 5000);
}

// Copies the current port and password, so a node made before start() would carry port 0.
test_node trojan_server::node(bool insecure, const std::string& sni) const {
  test_node n;
  n.type = "trojan";
  n.port = port_;
  n.password = password_;
  n.sni = sni;
  n.insecure = insecure;
  return n;
}

}  // namespace engine_test
