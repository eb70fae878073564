// A minimal HTTP/1.1 POST over a plain socket, for the analytics collector: one request per
// connection, waiting until a deadline at most (or until a cancel descriptor is readable),
// success on a 2xx answer. Only http:// addresses are accepted.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct HttpUrl {
  std::string host;
  std::string port = "80";
  std::string path = "/";
};

// "http://host[:port][/path]"; nullopt for anything else.
std::optional<HttpUrl> ParseHttpUrl(std::string_view url);

struct HttpResult {
  bool ok = false;
  int status = 0;     // 0 when no answer came
  std::string error;  // what went wrong, when not ok
};

// True for "localhost" and 127.x.x.x: the collector addresses allowed without configuration.
bool IsLoopbackHost(std::string_view host);

// Gives up at `deadline`, or as soon as `cancelFd` (when not -1) becomes readable, so a
// quitting game never waits on a collector that accepted and went silent.
HttpResult HttpPost(const HttpUrl& url, std::string_view contentType, std::string_view body,
                    std::chrono::steady_clock::time_point deadline, int cancelFd = -1);

}  // namespace engine
