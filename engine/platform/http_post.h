// A minimal HTTP/1.1 POST over a plain socket, for the analytics collector: one request per
// connection, a bounded wait, success on a 2xx answer. Only http:// addresses are accepted.
#pragma once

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

HttpResult HttpPost(const HttpUrl& url, std::string_view contentType, std::string_view body, int timeoutMs);

}  // namespace engine
