/*
 * Parses plain HTTP addresses, recognises loopback hosts and sends one POST over a non-blocking
 * socket. The request tries the resolved addresses in turn until one connects, writes the head and
 * body, then reads just far enough to get the status line. Connecting, sending and receiving share
 * one wait helper, so the same deadline and cancel descriptor govern all three. Failures come back
 * as text naming the step that failed.
 */
#include "engine/platform/http_post.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <memory>

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Clamped at 0 because poll() takes a negative timeout as "wait forever"; a passed deadline thus
  // becomes a single immediate check.
  return left > 0 ? static_cast<int>(left) : 0;
}

enum class Wait { Ready, TimedOut, Cancelled };

Wait WaitFor(int fd, short events, Clock::time_point deadline, int cancelFd) {
  pollfd p[2] = {{fd, events, 0}, {cancelFd, POLLIN, 0}};
  while (true) {
    int n = ::poll(p, cancelFd >= 0 ? 2 : 1, MillisecondsLeft(deadline));
    // A signal only restarts the wait; the timeout is worked out again from the deadline, so
    // interruptions don't lengthen it.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Wait::TimedOut;
    // Cancellation is looked at first, so it wins when the socket is ready too.
    if (cancelFd >= 0 && p[1].revents != 0) return Wait::Cancelled;
    return Wait::Ready;
  }
}

std::string Why(Wait wait, const char* step) {
  return std::string(step) + (wait == Wait::Cancelled ? ": cancelled" : ": timed out");
}

// Owns the descriptor and closes it on every way out of a connection attempt; copying is deleted
// so that it can't be closed twice.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

std::string ErrorText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool Connect(int fd, const addrinfo& address, Clock::time_point deadline, int cancelFd, std::string& error) {
  if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return true;
  if (errno != EINPROGRESS) {
    error = ErrorText("connect");
    return false;
  }
  if (Wait wait = WaitFor(fd, POLLOUT, deadline, cancelFd); wait != Wait::Ready) {
    error = Why(wait, "connect");
    return false;
  }
  // Writable only means the attempt has ended, in success or failure; SO_ERROR tells which.
  int soError = 0;
  socklen_t len = sizeof soError;
  ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
  if (soError != 0) {
    error = std::string("connect: ") + std::strerror(soError);
    return false;
  }
  return true;
}

}  // namespace

std::optional<HttpUrl> ParseHttpUrl(std::string_view url) {
  constexpr std::string_view scheme = "http://";
  if (url.substr(0, scheme.size()) != scheme) return std::nullopt;
  url.remove_prefix(scheme.size());
  HttpUrl out;
  std::size_t slash = url.find('/');
  std::string_view authority = url.substr(0, slash);
  if (slash != std::string_view::npos) out.path = std::string(url.substr(slash));
  std::size_t colon = authority.rfind(':');
  if (colon != std::string_view::npos) {
    std::string_view port = authority.substr(colon + 1);
    int value = 0;
    auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The whole port must be digits: for "80a" parsing stops at the "a", short of the end, and the
    // address is refused.
    if (port.empty() || ec != std::errc() || ptr != port.data() + port.size() || value <= 0 || value > 65535) {
      return std::nullopt;
    }
    out.port = std::string(port);
    authority = authority.substr(0, colon);
  }
  if (authority.empty() || authority.find_first_of(" \r\n@") != std::string_view::npos) return std::nullopt;
  // Host and path are pasted into the request head as they stand, so a space or line break in
  // either would change its structure.
  if (out.path.find_first_of(" \r\n") != std::string::npos) return std::nullopt;
  out.host = std::string(authority);
  return out;
}

bool IsLoopbackHost(std::string_view host) {
  if (host == "localhost") return true;
  if (host.substr(0, 4) != "127.") return false;
  int parts = 0;
  for (std::size_t at = 0; at <= host.size(); ++parts) {
    std::size_t dot = std::min(host.find('.', at), host.size());
    int value = -1;
    auto [ptr, ec] = std::from_chars(host.data() + at, host.data() + dot, value);
    if (ec != std::errc() || ptr != host.data() + dot || value < 0 || value > 255) return false;
    at = dot + 1;
  }
  return parts == 4;
}

HttpResult HttpPost(const HttpUrl& url, std::string_view contentType, std::string_view body, Clock::time_point deadline,
                    int cancelFd) {
  HttpResult result;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (int rc = ::getaddrinfo(url.host.c_str(), url.port.c_str(), &hints, &found); rc != 0) {
    result.error = std::string("resolve: ") + ::gai_strerror(rc);
    return result;
  }
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
  for (const addrinfo* a = found; a; a = a->ai_next) {
    Socket socket(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
    if (socket.Fd() < 0) {
      result.error = ErrorText("socket");
      continue;
    }
    // Only a failed socket or connection moves on to the next address. Once connected, any failure
    // returns, so the body is never sent to a second address.
    if (!Connect(socket.Fd(), *a, deadline, cancelFd, result.error)) continue;

    std::string request = "POST " + url.path + " HTTP/1.1\r\nHost: " + url.host + ":" + url.port +
                          "\r\nContent-Type: " + std::string(contentType) +
                          "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    request.append(body);
    std::size_t sent = 0;
    while (sent < request.size()) {
      if (Wait wait = WaitFor(socket.Fd(), POLLOUT, deadline, cancelFd); wait != Wait::Ready) {
        result.error = Why(wait, "send");
        return result;
      }
      // MSG_NOSIGNAL turns a connection closed by the peer into an error return instead of a
      // SIGPIPE, which would by default end the process. A send may take only part of the request,
      // hence the running offset.
      ssize_t n = ::send(socket.Fd(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) {
        result.error = ErrorText("send");
        return result;
      }
      sent += static_cast<std::size_t>(n);
    }
    std::string answer;
    char buffer[1024];
    while (answer.find("\r\n") == std::string::npos) {
      if (Wait wait = WaitFor(socket.Fd(), POLLIN, deadline, cancelFd); wait != Wait::Ready) {
        result.error = Why(wait, "answer");
        return result;
      }
      ssize_t n = ::recv(socket.Fd(), buffer, sizeof buffer, 0);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      // The peer closing early ends the reading, and whatever arrived is judged below.
      if (n <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(n));
    }
    // "HTTP/1.1 204 No Content"
    std::size_t space = answer.find(' ');
    // Three characters must follow the space: in "HTTP/1.1 204" it is at index 8, so at least 12
    // are needed and the status is read from 9 to 11.
    if (answer.rfind("HTTP/", 0) != 0 || space == std::string::npos || answer.size() < space + 4) {
      result.error = "answer: not HTTP";
      return result;
    }
    std::from_chars(answer.data() + space + 1, answer.data() + space + 4, result.status);
    result.ok = result.status >= 200 && result.status < 300;
    if (!result.ok) result.error = "answer: status " + std::to_string(result.status);
    return result;
  }
  // Reached when no address connected; the error is that of the last one tried.
  return result;
}

}  // namespace engine
