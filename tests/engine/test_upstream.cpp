#include "test_upstream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "test_net.h"

namespace engine_test {

namespace {

// Port 0 lets the kernel choose, and getsockname writes the choice back into port. A non-zero port
// is asked for as it stands, so a second call with the same variable requests the same number. On
// a failed bind the socket is closed, port is left as it was and -1 comes back.
int bind_socket(int type, std::uint16_t& port) {
  int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  if (type == SOCK_STREAM) ::listen(fd, 64);
  return fd;
}

// TCP may deliver a message in pieces, so this loops until n bytes are in. A close, an error or a
// time-out gives false. With n == 0 it succeeds without reading, which lets empty length-prefixed
// fields pass.
bool recv_exact(int fd, void* p, std::size_t n) {
  auto* c = static_cast<char*>(p);
  while (n > 0) {
    ssize_t r = ::recv(fd, c, n, 0);
    if (r <= 0) return false;
    c += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

// Copies one direction until the source ends or the target fails. It then closes just the write
// side of the target, so the end of data is passed on while the opposite direction can still flow.
void pipe_bytes(int from, int to) {
  char buf[65536];
  for (;;) {
    ssize_t n = ::recv(from, buf, sizeof buf, 0);
    if (n <= 0) break;
    if (!send_all(to, std::string(buf, static_cast<std::size_t>(n)))) break;
  }
  ::shutdown(to, SHUT_WR);
}

// Waits at most 100 ms at a time so that a set stop flag is noticed soon. A failed accept is
// retried; -1 comes back only once stop is set.
int accept_polling(int fd, const std::atomic<bool>& stop) {
  while (!stop) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) > 0) {
      int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (c >= 0) return c;
    }
  }
  return -1;
}

std::string base64(const std::string& in) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Written as i + 2 < size because size() - 2 would wrap around for inputs shorter than two
  // bytes. Three bytes become four characters: "a:b" gives "YTpi".
  for (; i + 2 < in.size(); i += 3) {
    // The casts to unsigned char stop bytes above 0x7F from being sign-extended, which would index
    // outside the table.
    unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
    out += t[v >> 18];
    out += t[(v >> 12) & 63];
    out += t[(v >> 6) & 63];
    out += t[v & 63];
  }
  // One or two bytes are left over here. They are padded with zero bits and "=" up to four
  // characters: "a" gives "YQ==".
  if (i + 1 == in.size()) {
    unsigned v = (unsigned char)in[i] << 16;
    out += t[v >> 18];
    out += t[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == in.size()) {
    unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
    out += t[v >> 18];
    out += t[(v >> 12) & 63];
    out += t[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

}  // namespace

upstream_proxy::upstream_proxy(kind k, std::string user, std::string pass)
    : kind_(k), user_(std::move(user)), pass_(std::move(pass)) {
  listen_fd_ = bind_socket(SOCK_STREAM, port_);
  // The accept thread owns its workers and joins them after the loop, so the destructor also waits
  // for tunnels that are still open.
  thread_ = std::thread([this] {
    std::vector<std::thread> workers;
    for (;;) {
      int c = accept_polling(listen_fd_, stop_);
      if (c < 0) break;
      workers.emplace_back([this, c] { serve(c); });
    }
    for (auto& w : workers) w.join();
  });
}

upstream_proxy::~upstream_proxy() {
  // The flag comes first, or join would never return; the descriptor is closed last, when no
  // thread polls it any more.
  stop_ = true;
  thread_.join();
  ::close(listen_fd_);
}

// Walks through the greeting, the method choice, the optional user/password step and the request.
// On success no reply to the request has been sent yet: serve() does that once it knows whether
// the target can be reached.
bool upstream_proxy::socks_handshake(int fd, std::string& host, std::uint16_t& port) {
  unsigned char h[2];
  if (!recv_exact(fd, h, 2) || h[0] != 5) return false;
  std::string methods(h[1], '\0');
  if (!recv_exact(fd, methods.data(), methods.size())) return false;
  // With a user set, the client must offer method 2 (user/password); offering just method 0 (no
  // authentication) is refused with 0xFF.
  bool want_auth = !user_.empty();
  char method = want_auth ? 2 : 0;
  if (methods.find(method) == std::string::npos) {
    send_all(fd, std::string("\x05\xFF", 2));
    return false;
  }
  send_all(fd, std::string("\x05", 1) + method);
  if (want_auth) {
    unsigned char v[2];
    if (!recv_exact(fd, v, 2)) return false;
    std::string u(v[1], '\0');
    if (!recv_exact(fd, u.data(), u.size())) return false;
    unsigned char pl;
    if (!recv_exact(fd, &pl, 1)) return false;
    std::string p(pl, '\0');
    if (!recv_exact(fd, p.data(), p.size())) return false;
    bool ok = u == user_ && p == pass_;
    // Status 0 means accepted. It is appended as a char because a zero byte would end a plain C
    // string.
    send_all(fd, std::string("\x01", 1) + (ok ? '\0' : '\x01'));
    if (!ok) return false;
  }
  unsigned char req[4];
  // Command 1 is CONNECT; other commands end the connection without a reply.
  if (!recv_exact(fd, req, 4) || req[1] != 1) return false;
  // Address type 1 is four raw IPv4 bytes, turned into text so that serve() can compare it. Type 3
  // is a name with a one-byte length.
  if (req[3] == 1) {
    unsigned char a[4];
    if (!recv_exact(fd, a, 4)) return false;
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, a, text, sizeof text);
    host = text;
  } else if (req[3] == 3) {
    unsigned char n;
    if (!recv_exact(fd, &n, 1)) return false;
    host.assign(n, '\0');
    if (!recv_exact(fd, host.data(), n)) return false;
  } else {
    return false;
  }
  unsigned char p[2];
  if (!recv_exact(fd, p, 2)) return false;
  // The port arrives high byte first: 0x1F 0x90 gives 8080.
  port = static_cast<std::uint16_t>(p[0] << 8 | p[1]);
  return true;
}

bool upstream_proxy::http_handshake(int fd, std::string& host, std::uint16_t& port) {
  // The head is read one byte at a time so that nothing after the blank line is consumed; early
  // tunnel data stays in the socket for pipe_bytes.
  std::string head;
  char c;
  while (head.find("\r\n\r\n") == std::string::npos && ::recv(fd, &c, 1, 0) == 1) head += c;
  if (head.rfind("CONNECT ", 0) != 0) return false;
  std::string target = head.substr(8, head.find(' ', 8) - 8);
  // The header is matched byte for byte, including the spelling of its name. The closing CRLF
  // keeps a longer value that merely starts with the right one from matching.
  if (!user_.empty() &&
      head.find("Proxy-Authorization: Basic " + base64(user_ + ":" + pass_) + "\r\n") == std::string::npos) {
    send_all(fd, "HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 0\r\n\r\n");
    return false;
  }
  auto colon = target.rfind(':');
  host = target.substr(0, colon);
  port = static_cast<std::uint16_t>(std::stoi(target.substr(colon + 1)));
  return true;
}

// Runs on a worker thread and owns fd, which is closed on both ways out.
void upstream_proxy::serve(int fd) {
  set_timeouts(fd, 10000);
  std::string host;
  std::uint16_t port = 0;
  bool ok = kind_ == kind::socks5 ? socks_handshake(fd, host, port) : http_handshake(fd, host, port);
  int up = ok && host == "127.0.0.1" ? connect_loopback(port) : -1;
  if (up < 0) {
    // A failed handshake has already sent whatever refusal it has, so a reply goes out here just
    // for a request that was understood but could not be connected.
    if (ok)
      send_all(fd, kind_ == kind::socks5 ? std::string("\x05\x05\x00\x01\0\0\0\0\0\0", 10)
                                         : std::string("HTTP/1.1 502 Bad Gateway\r\n\r\n"));
    ::close(fd);
    return;
  }
  // Counted before the success reply, so a client that has seen the reply also finds its tunnel in
  // tunnels().
  ++tunnels_;
  send_all(fd, kind_ == kind::socks5 ? std::string("\x05\x00\x00\x01\0\0\0\0\0\0", 10)
                                     : std::string("HTTP/1.1 200 Connection established\r\n\r\n"));
  set_timeouts(up, 10000);
  // One extra thread carries the answers while this one carries the requests. It is joined before
  // the closes, so neither descriptor goes away while in use.
  std::thread back([fd, up] { pipe_bytes(up, fd); });
  pipe_bytes(fd, up);
  back.join();
  ::close(up);
  ::close(fd);
}

fake_dns_server::fake_dns_server(std::string ip) : ip_(std::move(ip)) {
  // UDP and TCP must share one port number. The kernel picks it for UDP and TCP then asks for the
  // same; if that is taken, both start over with a fresh port, up to 20 times.
  for (int attempt = 0; attempt < 20 && tcp_fd_ < 0; ++attempt) {
    port_ = 0;
    udp_fd_ = bind_socket(SOCK_DGRAM, port_);
    tcp_fd_ = bind_socket(SOCK_STREAM, port_);
    if (tcp_fd_ < 0) ::close(udp_fd_);
  }
  udp_thread_ = std::thread([this] {
    char buf[4096];
    while (!stop_) {
      pollfd p{udp_fd_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      sockaddr_in from{};
      socklen_t len = sizeof from;
      ssize_t n = ::recvfrom(udp_fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n <= 0) continue;
      std::string name;
      std::string a = answer(std::string(buf, static_cast<std::size_t>(n)), name);
      {
        // The name is stored before the reply is sent, so a test that holds its answer can already
        // find the name. The lock is released before the network call.
        std::lock_guard l(mutex_);
        udp_.push_back(name);
      }
      ::sendto(udp_fd_, a.data(), a.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
    }
  });
  tcp_thread_ = std::thread([this] {
    for (;;) {
      int c = accept_polling(tcp_fd_, stop_);
      if (c < 0) break;
      set_timeouts(c, 5000);
      unsigned char l[2];
      // A connection may carry several queries, each after a two-byte length, high byte first.
      // Connections are served one after another on this thread.
      while (recv_exact(c, l, 2)) {
        std::string q((l[0] << 8) | l[1], '\0');
        if (!recv_exact(c, q.data(), q.size())) break;
        std::string name;
        std::string a = answer(q, name);
        {
          std::lock_guard lk(mutex_);
          tcp_.push_back(name);
        }
        std::string out;
        out += static_cast<char>(a.size() >> 8);
        out += static_cast<char>(a.size() & 0xFF);
        send_all(c, out + a);
      }
      ::close(c);
    }
  });
}

fake_dns_server::~fake_dns_server() {
  stop_ = true;
  udp_thread_.join();
  tcp_thread_.join();
  ::close(udp_fd_);
  ::close(tcp_fd_);
}

std::vector<std::string> fake_dns_server::udp_names() {
  std::lock_guard l(mutex_);
  return udp_;
}

std::vector<std::string> fake_dns_server::tcp_names() {
  std::lock_guard l(mutex_);
  return tcp_;
}

// Builds the reply from the query itself, so the transaction id and the question come back
// unchanged. The dotted name is handed out through name, which must be empty on entry.
std::string fake_dns_server::answer(const std::string& q, std::string& name) const {
  // The question follows the 12-byte header as length-prefixed labels. For "a.bc" p goes 12, 14,
  // 17 and stops at the zero byte.
  std::size_t p = 12;
  while (p < q.size() && q[p] != 0) {
    std::size_t n = static_cast<unsigned char>(q[p]);
    if (!name.empty()) name += '.';
    name += q.substr(p + 1, n);
    p += n + 1;
  }
  // Skips the zero byte, the type and the class, so "a.bc" ends at 22. Whatever follows the
  // question is cut off, and its counts are cleared below.
  std::size_t qend = p + 5;
  std::string a = q.substr(0, qend);
  // 0x81 marks a response with recursion desired; 0x80 says recursion is available, with result
  // code 0.
  a[2] = static_cast<char>(0x81);
  a[3] = static_cast<char>(0x80);
  a[6] = 0;
  a[7] = 1;  // one answer
  a[8] = a[9] = a[10] = a[11] = 0;
  in_addr addr{};
  inet_pton(AF_INET, ip_.c_str(), &addr);
  // 0xC00C points back to the name at offset 12. Then come type A, class IN, a TTL of 60 seconds
  // and the data length 4.
  a += std::string("\xC0\x0C\x00\x01\x00\x01\x00\x00\x00\x3C\x00\x04", 12);
  a.append(reinterpret_cast<const char*>(&addr), 4);
  return a;
}

std::string dns_query(std::uint16_t port, const std::string& name, bool tcp) {
  // The header holds id 0x1234, the recursion-desired flag and one question. The explicit length
  // keeps the zero bytes.
  std::string q("\x12\x34\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00", 12);
  std::size_t start = 0;
  // Turns the dots into length prefixes: "a.bc" becomes 1 'a' 2 'b' 'c'. The root byte, type A and
  // class IN follow after the loop.
  while (start <= name.size()) {
    auto dot = name.find('.', start);
    std::string label = name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    q += static_cast<char>(label.size());
    q += label;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  q += std::string("\x00\x00\x01\x00\x01", 5);
  std::string r;
  if (tcp) {
    int fd = connect_loopback(port);
    if (fd < 0) return "";
    std::string out;
    out += static_cast<char>(q.size() >> 8);
    out += static_cast<char>(q.size() & 0xFF);
    send_all(fd, out + q);
    unsigned char l[2];
    if (recv_exact(fd, l, 2)) {
      r.assign((l[0] << 8) | l[1], '\0');
      if (!recv_exact(fd, r.data(), r.size())) r.clear();
    }
    ::close(fd);
  } else {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    set_timeouts(fd, 8000);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(fd, q.data(), q.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    char buf[4096];
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n > 0) r.assign(buf, static_cast<std::size_t>(n));
    ::close(fd);
  }
  if (r.size() < 12) return "";
  // Result code 2 is tested before the answer count, since such a reply usually has no answers and
  // would otherwise be reported as "NOANSWER".
  if ((r[3] & 0x0F) == 2) return "SERVFAIL";
  if (r.size() < 4 || ((static_cast<unsigned char>(r[6]) << 8) | static_cast<unsigned char>(r[7])) == 0)
    return "NOANSWER";
  // Takes the last four bytes as the address, which fits replies that end with an A record, as
  // those from answer() do.
  const auto* ip = reinterpret_cast<const unsigned char*>(r.data() + r.size() - 4);
  return std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." + std::to_string(ip[2]) + "." +
         std::to_string(ip[3]);
}

}  // namespace engine_test
