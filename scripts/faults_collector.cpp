// A stand-in analytics collector on 127.0.0.1 for scripts/faults.sh. "silent" accepts each
// connection, reads the request and never answers; "ok" answers 204 and appends each
// request's body to BODIES. The port it listens on is written to PORT_FILE. Runs until killed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/http_request.h"

namespace {

std::string ReadBody(int client) {
  std::string data = test::ReadHttpRequest(client);
  std::size_t head = data.find("\r\n\r\n");
  return head == std::string::npos ? std::string() : data.substr(head + 4);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (std::strcmp(argv[1], "silent") != 0 && (std::strcmp(argv[1], "ok") != 0 || argc < 4))) {
    std::fprintf(stderr, "usage: faults_collector silent PORT_FILE | ok PORT_FILE BODIES\n");
    return 2;
  }
  const bool silent = std::strcmp(argv[1], "silent") == 0;
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::listen(listener, 16) != 0) {
    std::perror("faults_collector");
    return 1;
  }
  std::ofstream(argv[2]) << ntohs(address.sin_port) << "\n";
  std::vector<int> held;  // the silent collector's connections stay open
  while (true) {
    int client = ::accept(listener, nullptr, nullptr);
    if (client < 0) continue;
    std::string body = ReadBody(client);
    if (silent) {
      held.push_back(client);
      continue;
    }
    std::ofstream(argv[3], std::ios::app | std::ios::binary) << body;
    const char answer[] = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(client, answer, sizeof answer - 1, MSG_NOSIGNAL);
    ::close(client);
  }
}
