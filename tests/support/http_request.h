// Reads one HTTP request from a connected socket: the head, then as many body bytes as its
// Content-Length says (a request without one ends at the head). Shared by the analytics
// tests' collector and the stand-in collector of scripts/faults.sh.
#pragma once

#include <sys/socket.h>

#include <string>

namespace test {

inline std::string ReadHttpRequest(int client) {
  std::string data;
  char buffer[4096];
  std::size_t want = std::string::npos;
  while (data.size() < want) {
    ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
    std::size_t head = data.find("\r\n\r\n");
    std::size_t length = data.find("Content-Length: ");
    if (head != std::string::npos && length != std::string::npos) {
      want = head + 4 + std::stoul(data.substr(length + 16));
    } else if (head != std::string::npos) {
      want = head + 4;
    }
  }
  return data;
}

}  // namespace test
