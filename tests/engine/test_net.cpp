/*
 * Gives the engine tests their network and process tools: port picking, child processes, small
 * servers and proxy clients, all on IPv4 loopback. The servers run an accept thread that polls a
 * stop flag and starts one worker per connection; their destructors set the flag, join and then
 * close the listener. The clients open a tunnel or send a proxy request, then read until the peer
 * closes. Socket timeouts keep a silent peer from hanging a test, and client failures come back as
 * -1 or an empty string, not as exceptions.
 */
#include "test_net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace engine_test {

namespace {

sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Binds port 0 so that the kernel picks a free port, then reads the choice back with getsockname.
// The socket stays open, so nobody else can take the port; the caller closes it.
int listen_any(std::uint16_t& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a = loopback(0);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 64) != 0) {
    ::close(fd);
    throw std::runtime_error("listen failed");
  }
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

// Waits for a connection with a short poll so that stop_ is seen.
int accept_polling(int listen_fd, const std::atomic<bool>& stop) {
  while (!stop.load()) {
    pollfd p{listen_fd, POLLIN, 0};
    int r = ::poll(&p, 1, 100);
    if (r > 0) {
      int c = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
      // A failed accept, such as a client that has already gone, only leads to another round; -1
      // means that a stop was asked for.
      if (c >= 0) return c;
    }
  }
  return -1;
}

// Copies one direction until end of stream, an error or a receive timeout. The half-close at the
// end passes the end of stream on while the other direction can still carry data.
void pipe_bytes(int from, int to) {
  char buf[65536];
  for (;;) {
    ssize_t n = ::recv(from, buf, sizeof buf, 0);
    if (n <= 0) break;
    if (!send_all(to, std::string(buf, static_cast<std::size_t>(n)))) break;
  }
  ::shutdown(to, SHUT_WR);
}

}  // namespace

namespace {
// Tests a port by binding it and releases it at once, so that its real user can bind it.
bool bindable(int type, std::uint16_t port) {
  int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
  sockaddr_in a = loopback(port);
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}
}  // namespace

// A port the servers and the engine open themselves later, so it is free only
// for now. It is drawn below the kernel's ephemeral range (32768 up): the
// kernel hands those to every outgoing connection and port-0 listener of the
// whole machine, and under load one of them took a port between this check
// and the engine's bind.
std::uint16_t free_port() {
  // Seeded at random so that test processes running side by side are unlikely to try the same
  // ports in the same order. The generator is shared without a lock, so call this from one thread
  // at a time.
  static std::mt19937 pick{std::random_device{}()};
  std::uniform_int_distribution<int> in_range(20000, 32000);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const auto port = static_cast<std::uint16_t>(in_range(pick));
    // Both protocols must be free, because the DNS inbound is queried over UDP and TCP on the same
    // port.
    if (bindable(SOCK_STREAM, port) && bindable(SOCK_DGRAM, port)) return port;
  }
  throw std::runtime_error("no free port between 20000 and 32000");
}

bool wait_listening(std::uint16_t port, int timeout_ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < end) {
    // A completed connect is the proof, so the server sees one connection that closes without
    // data.
    int fd = connect_loopback(port, 200);
    if (fd >= 0) {
      ::close(fd);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool file_exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string make_temp_dir() {
  // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
  // pointer to a literal.
  char tmpl[] = "/tmp/engine-test-XXXXXX";
  char* d = ::mkdtemp(tmpl);
  if (!d) throw std::runtime_error("mkdtemp failed");
  return d;
}

// A file that cannot be opened reads as an empty string.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_text(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The parent returns straight after the fork, so a program that cannot be run is not reported
// here; the child just exits with 127. execv does not search PATH, so the first argument must be a
// path.
child_process::child_process(const std::vector<std::string>& argv) {
  pid_ = ::fork();
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // ends with the test, whatever ends it
    int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(devnull, 0);
    ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the list by this null pointer.
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
}

// Ends the child it already holds, then takes over the other's. Clearing the source's pid matters,
// since its destructor would otherwise kill the process just handed over.
child_process& child_process::operator=(child_process&& o) noexcept {
  kill_now();
  pid_ = o.pid_;
  o.pid_ = -1;
  return *this;
}

void child_process::kill_now() {
  // Also makes a second call harmless. It must catch -1, the value after a failed fork, because
  // kill(-1) signals every process the user may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // Allows about 2 seconds (100 times 20 ms) for a clean exit before SIGKILL. The waitpid calls
  // also reap the child, so no zombie is left.
  for (int i = 0; i < 100; ++i) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

child_process::~child_process() { kill_now(); }

http_server::http_server() {
  // Opened before the thread starts, so the port is known and connections queue up as soon as the
  // constructor returns.
  listen_fd_ = listen_any(port_);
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

http_server::~http_server() {
  // The order matters: the accept thread uses the listener until it is joined, and it joins its
  // workers first, so no worker outlives the object.
  stop_ = true;
  thread_.join();
  ::close(listen_fd_);
}

// Reads up to the blank line, then picks the reply by path. A client that closes or stalls before
// that gets no answer and is not counted as a request.
void http_server::serve(int fd) {
  set_timeouts(fd, 5000);
  std::string head;
  char buf[4096];
  while (head.find("\r\n\r\n") == std::string::npos) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) {
      ::close(fd);
      return;
    }
    head.append(buf, static_cast<std::size_t>(n));
  }
  ++requests_;
  std::string line = head.substr(0, head.find("\r\n"));
  // "GET /bulk?2000000 HTTP/1.1" is cut after the first space and before the next, which leaves
  // "/bulk?2000000".
  std::string path = line.substr(line.find(' ') + 1);
  path = path.substr(0, path.find(' '));
  if (path == "/generate_204") {
    send_all(fd, "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  } else if (path.rfind("/bulk?", 0) == 0) {
    // Skips the 6 characters of "/bulk?". The rest must start with a number, since stoull throws
    // otherwise and nothing in the worker catches it.
    std::size_t n = std::stoull(path.substr(6));
    send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(n) + "\r\nConnection: close\r\n\r\n");
    std::string chunk(1 << 20, 'x');
    while (n > 0) {
      // Sends at most 1 MiB at a time: 2000000 bytes go out as 1048576 and then 951424.
      std::size_t k = std::min(n, chunk.size());
      if (!send_all(fd, chunk.substr(0, k))) break;
      n -= k;
    }
  } else {
    std::string body = "hello from the test server";
    send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                     body);
  }
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
}

delay_forwarder::delay_forwarder(std::uint16_t target, int delay_ms) : target_(target), delay_ms_(delay_ms) {
  listen_fd_ = listen_any(port_);
  thread_ = std::thread([this] {
    std::vector<std::thread> workers;
    for (;;) {
      int c = accept_polling(listen_fd_, stop_);
      if (c < 0) break;
      workers.emplace_back([this, c] {
        // The client is already accepted, so its connect is quick and the delay falls on the first
        // data. It applies once per connection, not to each message.
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms_));
        int up = connect_loopback(target_);
        if (up < 0) {
          ::close(c);
          return;
        }
        set_timeouts(c, 10000);
        set_timeouts(up, 10000);
        // Each direction needs its own blocking loop. Both must have ended before the sockets are
        // closed, hence the join.
        std::thread back([c, up] { pipe_bytes(up, c); });
        pipe_bytes(c, up);
        back.join();
        ::close(up);
        ::close(c);
      });
    }
    for (auto& w : workers) w.join();
  });
}

delay_forwarder::~delay_forwarder() {
  stop_ = true;
  thread_.join();
  ::close(listen_fd_);
}

void set_timeouts(int fd, int ms) {
  // Splits milliseconds into seconds and microseconds: 1500 becomes 1 and 500000. A value of 0
  // would turn the timeouts off.
  timeval tv{ms / 1000, (ms % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// Connects in non-blocking mode so that poll can limit the wait, and returns a blocking socket
// that the caller must close, or -1.
int connect_loopback(std::uint16_t port, int timeout_ms) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_in a = loopback(port);
  int r = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  if (r != 0 && errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, timeout_ms) == 1) {
      int err = 0;
      socklen_t len = sizeof err;
      // poll also reports a failed connect as ready, so the socket's own error has to be read.
      getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
      r = err == 0 ? 0 : -1;
    }
  }
  if (r != 0) {
    ::close(fd);
    return -1;
  }
  int flags = fcntl(fd, F_GETFL);
  // The read and send loops take -1 for the end, so a socket left non-blocking would stop them as
  // soon as no data was waiting.
  fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  set_timeouts(fd, 5000);
  return fd;
}

// Closing, an error and a timeout all end the read alike, and what came before is returned.
// Requests therefore ask for Connection: close.
std::string read_all(int fd) {
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

bool send_all(int fd, const std::string& data) {
  std::size_t off = 0;
  while (off < data.size()) {
    // send may take only part of the data, hence the offset. MSG_NOSIGNAL turns a closed peer into
    // an error instead of a SIGPIPE that would end the test.
    ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
    if (n <= 0) return false;
    off += static_cast<std::size_t>(n);
  }
  return true;
}

namespace {

bool recv_exact(int fd, unsigned char* p, std::size_t n) {
  while (n > 0) {
    ssize_t r = ::recv(fd, p, n, 0);
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

// Performs the SOCKS5 handshake: method offer, login if the proxy picks it, then the connect
// request. The returned socket carries the target's bytes from there on.
int socks5_open(std::uint16_t proxy, const std::string& host, std::uint16_t port, const std::string& user,
                const std::string& pass) {
  int fd = connect_loopback(proxy);
  if (fd < 0) return -1;
  bool auth = !user.empty();
  // The explicit length is needed because the second form contains a zero byte, at which a plain
  // literal would be cut.
  std::string hello = auth ? std::string("\x05\x01\x02", 3) : std::string("\x05\x01\x00", 3);
  unsigned char r[2];
  if (!send_all(fd, hello) || !recv_exact(fd, r, 2) || r[0] != 5 || r[1] == 0xFF) {
    ::close(fd);
    return -1;
  }
  if (r[1] == 2) {
    // Each length is a single byte, so the user name and password can have at most 255 characters.
    std::string a =
        std::string(1, '\x01') + static_cast<char>(user.size()) + user + static_cast<char>(pass.size()) + pass;
    if (!send_all(fd, a) || !recv_exact(fd, r, 2) || r[1] != 0) {
      ::close(fd);
      return -1;
    }
  }
  std::string req("\x05\x01\x00", 3);
  in_addr v4{};
  // An IPv4 literal is sent as 4 raw bytes; anything else goes as a name for the proxy to resolve,
  // with a one-byte length.
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
    req += '\x01';
    req.append(reinterpret_cast<const char*>(&v4), 4);
  } else {
    req += '\x03';
    req += static_cast<char>(host.size());
    req += host;
  }
  // High byte first: port 8080 is sent as 0x1F 0x90.
  req += static_cast<char>(port >> 8);
  req += static_cast<char>(port & 0xFF);
  // Ten bytes are 4 of header, an IPv4 address and a port. A reply with a longer address would
  // leave bytes in front of the tunnelled data.
  unsigned char rep[10];
  if (!send_all(fd, req) || !recv_exact(fd, rep, 10) || rep[1] != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int socks5_connect(std::uint16_t proxy, const std::string& host, std::uint16_t port) {
  return socks5_open(proxy, host, port, "", "");
}

std::string socks5_get(std::uint16_t proxy, const std::string& host, std::uint16_t port, const std::string& path,
                       const std::string& user, const std::string& pass) {
  int fd = socks5_open(proxy, host, port, user, pass);
  if (fd < 0) return "";
  send_all(fd, "GET " + path + " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n");
  std::string out = read_all(fd);
  ::close(fd);
  return out;
}

std::string http_connect_get(std::uint16_t proxy, const std::string& host, std::uint16_t port,
                             const std::string& path) {
  int fd = connect_loopback(proxy);
  if (fd < 0) return "";
  std::string target = host + ":" + std::to_string(port);
  send_all(fd, "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n\r\n");
  // Read one byte at a time so that nothing after the proxy's blank line is swallowed; those bytes
  // belong to the tunnel.
  std::string head;
  char c;
  while (head.find("\r\n\r\n") == std::string::npos && ::recv(fd, &c, 1, 0) == 1) head += c;
  if (head.rfind("HTTP/1.1 200", 0) != 0) {
    ::close(fd);
    return "";
  }
  send_all(fd, "GET " + path + " HTTP/1.1\r\nHost: " + target + "\r\nConnection: close\r\n\r\n");
  std::string out = read_all(fd);
  ::close(fd);
  return out;
}

std::string http_proxy_get(std::uint16_t proxy, const std::string& absolute_url) {
  int fd = connect_loopback(proxy);
  if (fd < 0) return "";
  // The target comes from the absolute URL, not from Host. If the proxy keeps the connection open,
  // the read ends at the 5 second timeout and still returns the reply.
  send_all(fd, "GET " + absolute_url + " HTTP/1.1\r\nHost: ignored\r\nProxy-Connection: keep-alive\r\n\r\n");
  std::string out = read_all(fd);
  ::close(fd);
  return out;
}

}  // namespace engine_test
