// Hostile local clients against a running engine that relays to Debian's
// ss-server: trickled handshakes (mixed and DNS inbounds) end at the deadline, malformed SOCKS5
// requests get their RFC 1928 codes, control characters never reach the log
// as they are, finished or idle half-closed relays let go of their descriptors, and the accept
// loop stays calm at the open-file limit and serves again once clients
// leave; valid traffic flows throughout. Run in a child process, where a
// crash would show and where the open-file limit can be lowered.
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "child_test.h"
#include "engine_fixture.h"
#include "ss_server.h"

namespace engine_test {
namespace {

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;

constexpr const char* kBody = "hello from the test server";

int open_fds() {
  int n = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (::readdir(d)) ++n;
    ::closedir(d);
  }
  return n - 3;  // ".", ".." and the directory itself
}

double cpu_seconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// True once the peer has closed (end of stream or reset).
bool closed_by_peer(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  char c;
  ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// Sends a SOCKS5 greeting and the given request; the reply code or -1.
int socks5_reply_code(std::uint16_t proxy, const std::string& request) {
  int fd = connect_loopback(proxy);
  if (fd < 0) return -1;
  set_timeouts(fd, 5000);
  unsigned char r[10];
  int code = -1;
  if (send_all(fd, std::string("\x05\x01\x00", 3)) && ::recv(fd, r, 2, MSG_WAITALL) == 2 && send_all(fd, request) &&
      ::recv(fd, r, 10, MSG_WAITALL) == 10 && r[0] == 5)
    code = r[1];
  ::close(fd);
  return code;
}

std::string port_bytes(std::uint16_t port) { return {static_cast<char>(port >> 8), static_cast<char>(port & 0xFF)}; }

class EngineHostileClientChild : public engine_fixture {
 protected:
  void SetUp() override {
    if (!have_ss_server()) GTEST_SKIP() << "ss-server is not installed";
    engine_fixture::SetUp();
    server_ = std::make_unique<ss_server>("aes-128-gcm", "hostile-pw");
    ASSERT_TRUE(server_->ready());
    test_node node;
    node.method = "aes-128-gcm";
    node.password = "hostile-pw";
    node.port = server_->port;
    ASSERT_TRUE(start_engine(make_config({node})));
  }
  bool get_ok() { return socks5_get(mixed_port_, "127.0.0.1", web_.port(), "/").find(kBody) != std::string::npos; }

  http_server web_;
  std::unique_ptr<ss_server> server_;
};

// Runs only in the child of EngineHostileClient.
TEST_F(EngineHostileClientChild, DISABLED_HostileClientsCannotHoldOrBreakTheEngine) {
  ASSERT_TRUE(get_ok());

  // Trickled handshakes: one byte a while, never complete.
  struct trickle {
    int fd;
    std::string bytes;
    std::size_t sent = 0;
    std::optional<clock_type::duration> closed_after;
  };
  auto opened = clock_type::now();
  std::vector<trickle> trickles = {
      {connect_loopback(mixed_port_), "GET http://127.0.0.1:" + std::to_string(web_.port()) +
                                          "/ HTTP/1.1\r\nHost: x\r\nX-Slow: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
      {connect_loopback(mixed_port_), std::string("\x05\x01\x00\x05\x01\x00\x03\x40", 8) + std::string(64, 'a')},
      {connect_loopback(dns_port_), std::string("\x00\x40", 2) + std::string(64, 'q')},  // a DNS-over-TCP query
  };
  // A client that takes the whole answer and then neither sends nor closes.
  int half_open = socks5_connect(mixed_port_, "127.0.0.1", web_.port());
  ASSERT_GE(half_open, 0);
  send_all(half_open, "GET /bulk?1000 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_NE(read_all(half_open).find("\r\n\r\n"), std::string::npos);
  int gets = 0, good_gets = 0;
  while (clock_type::now() - opened < 14s) {
    for (auto& t : trickles) {
      if (t.closed_after) continue;
      if (closed_by_peer(t.fd)) {
        t.closed_after = clock_type::now() - opened;
        continue;
      }
      if (t.sent < t.bytes.size()) ::send(t.fd, t.bytes.data() + t.sent++, 1, MSG_NOSIGNAL);
    }
    if (++gets % 4 == 0 && get_ok()) ++good_gets;  // valid traffic meanwhile
    std::this_thread::sleep_for(250ms);
  }
  for (auto& t : trickles) {
    ASSERT_TRUE(t.closed_after) << "a trickled handshake was still open after 14 s";
    EXPECT_GE(*t.closed_after, 9s);
    EXPECT_LE(*t.closed_after, 12s) << "one deadline for the whole handshake (10 s)";
    ::close(t.fd);
  }
  EXPECT_EQ(good_gets, gets / 4);
  // Its relay was closed meanwhile: what it sends now is answered with a
  // reset, so the next send fails.
  ::send(half_open, "x", 1, MSG_NOSIGNAL);
  std::this_thread::sleep_for(200ms);
  errno = 0;
  bool reset = ::send(half_open, "y", 1, MSG_NOSIGNAL) < 0 && (errno == ECONNRESET || errno == EPIPE);
  EXPECT_TRUE(reset) << "a half-closed relay that sits idle still holds both ends: " << std::strerror(errno);
  ::close(half_open);

  // SOCKS5 requests the engine cannot serve get the RFC 1928 codes.
  std::string web_port = port_bytes(web_.port());
  EXPECT_EQ(socks5_reply_code(mixed_port_, std::string("\x05\x01\x00\x05\x7f\x00\x00\x01", 8) + web_port), 0x08)
      << "address type 5";
  EXPECT_EQ(socks5_reply_code(mixed_port_, std::string("\x05\x02\x00\x01\x7f\x00\x00\x01", 8) + web_port), 0x07)
      << "BIND";
  EXPECT_EQ(socks5_reply_code(mixed_port_, std::string("\x05\x03\x00\x01\x7f\x00\x00\x01", 8) + web_port), 0x07)
      << "UDP ASSOCIATE";
  int port0 = socks5_reply_code(mixed_port_, std::string("\x05\x01\x00\x01\x7f\x00\x00\x01\x00\x00", 10));
  EXPECT_NE(port0, 0x00) << "port 0 is refused";
  EXPECT_NE(port0, -1) << "with a reply";

  // A host name with a line break cannot forge a log line.
  std::string name = "forged\nINFO inbound: a line nobody wrote";
  socks5_reply_code(mixed_port_, std::string("\x05\x01\x00\x03", 4) + static_cast<char>(name.size()) + name + web_port);
  std::this_thread::sleep_for(200ms);
  std::string log = read_text(dir_ + "/box.log");
  // (Host names are matched in lower case.)
  EXPECT_NE(log.find("to forged\\ninfo inbound: a line nobody wrote"), std::string::npos)
      << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
  EXPECT_EQ(log.find("\ninfo inbound: a line nobody wrote"), std::string::npos);
  EXPECT_EQ(log.find("\nINFO inbound: a line nobody wrote"), std::string::npos);

  // A finished relay lets go of both descriptors at once.
  int before = open_fds();
  ASSERT_TRUE(get_ok());
  auto until = clock_type::now() + 2s;
  while (open_fds() > before && clock_type::now() < until) std::this_thread::sleep_for(20ms);
  EXPECT_LE(open_fds(), before) << "descriptors still held after the relay ended";

  // At the open-file limit: clients fill every descriptor, the engine's
  // accepts fail, and its loop must not spin.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
  rlimit low = old;
  low.rlim_cur = static_cast<rlim_t>(open_fds() + 40);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> crowd;
  for (int i = 0; i < 200; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) break;
    crowd.push_back(fd);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(mixed_port_);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
  ASSERT_LT(crowd.size(), 200u) << "the limit was not reached";
  std::this_thread::sleep_for(200ms);
  double cpu = cpu_seconds();
  std::this_thread::sleep_for(1s);
  EXPECT_LT(cpu_seconds() - cpu, 0.3) << "the accept loop spins at the open-file limit";
  for (int fd : crowd) ::close(fd);
  std::this_thread::sleep_for(700ms);
  auto back = clock_type::now();
  EXPECT_TRUE(get_ok()) << "served again once the clients left";
  EXPECT_LT(clock_type::now() - back, 2s);
  ::setrlimit(RLIMIT_NOFILE, &old);
  EXPECT_TRUE(get_ok());
}

TEST(EngineHostileClient, HostileClientsCannotHoldOrBreakTheEngine) {
  if (!have_ss_server()) GTEST_SKIP() << "ss-server is not installed";
  auto r = run_child_test("EngineHostileClientChild.*", 120);
  EXPECT_TRUE(r.passed()) << r.describe();
}

}  // namespace
}  // namespace engine_test
