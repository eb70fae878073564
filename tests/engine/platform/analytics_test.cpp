#include "engine/platform/analytics.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/json.h"
#include "engine/frame/frame_driver.h"
#include "support/temp_folder.h"

using engine::Analytics;
using engine::AnalyticsSettings;
using engine::Json;
using engine::ProgressionStatus;
using test::TempFolder;

namespace {

std::vector<Json> JsonLines(const std::string& text) {
  std::vector<Json> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
  return out;
}

// A collector on 127.0.0.1 that answers each request with the next status of its script,
// and keeps the bodies of the requests it answered with 2xx. Bounded: it stops after its
// script or when told to.
class Collector {
 public:
  explicit Collector(std::vector<int> statuses) : statuses_(std::move(statuses)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t len = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &len);
    port_ = ntohs(address.sin_port);
    ::listen(listener_, 8);
    thread_ = std::thread([this] { Serve(); });
  }
  ~Collector() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
  std::vector<std::string> Accepted() {
    std::lock_guard lock(mutex_);
    return accepted_;
  }

 private:
  void Serve() {
    for (int status : statuses_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 10000) <= 0 || !(p.revents & POLLIN)) return;
      int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      std::string request = ReadRequest(client);
      {
        // Recorded before the answer goes out: the client may look as soon as it has it.
        std::lock_guard lock(mutex_);
        if (status / 100 == 2) accepted_.push_back(request.substr(request.find("\r\n\r\n") + 4));
      }
      std::string answer = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(client);
    }
  }
  static std::string ReadRequest(int client) {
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
      }
    }
    return data;
  }

  std::vector<int> statuses_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> accepted_;
};

class AnalyticsTest : public ::testing::Test {
 protected:
  TempFolder folder;
  engine::LogCapture log;
  AnalyticsSettings Settings(std::string url = "") {
    AnalyticsSettings s;
    s.eventLog = folder / "data/analytics.jsonl";
    s.collectorUrl = std::move(url);
    return s;
  }
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineInTheLogAtOnce) {
  Analytics analytics(Settings());
  analytics.Initialize();
  analytics.AddProgressionEvent(ProgressionStatus::Start, "Level_008", "", "");
  std::vector<Json> lines = JsonLines(TempFolder::Read(analytics.EventLog()));  // the client is still running
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["status"], "start");
  EXPECT_EQ(lines[0]["progression1"], "Level_008");
  EXPECT_EQ(lines[0]["progression2"], "");
  analytics.AddProgressionEvent(ProgressionStatus::Fail, "a\"b\nc", "x", "y");
  analytics.AddProgressionEvent(ProgressionStatus::Complete, "Level_009", "World_1", "");
  lines = JsonLines(TempFolder::Read(analytics.EventLog()));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1]["status"], "fail");
  EXPECT_EQ(lines[1]["progression1"], "a\"b\nc");
  EXPECT_EQ(lines[2]["status"], "complete");
  EXPECT_EQ(lines[2]["progression2"], "World_1");
  EXPECT_EQ(lines[2]["sequence"].get<int>(), lines[0]["sequence"].get<int>() + 2);
  EXPECT_EQ(lines[2]["session"], lines[0]["session"]);
  EXPECT_EQ(analytics.PendingCount(), 0u);  // no collector: nothing waits to be posted
}

TEST_F(AnalyticsTest, ANextRunAppendsToTheLog) {
  { Analytics(Settings()).AddProgressionEvent(ProgressionStatus::Start, "Level_001", "", ""); }
  { Analytics(Settings()).AddProgressionEvent(ProgressionStatus::Start, "Level_002", "", ""); }
  std::vector<Json> lines = JsonLines(TempFolder::Read(folder / "data/analytics.jsonl"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0]["session"], lines[1]["session"]);
}

TEST_F(AnalyticsTest, PendingEventsArePostedAsJsonLinesToTheCollector) {
  Collector collector({200});
  Analytics analytics(Settings(collector.Url()));
  analytics.AddProgressionEvent(ProgressionStatus::Start, "Level_001", "", "");
  analytics.AddProgressionEvent(ProgressionStatus::Complete, "Level_001", "", "");
  EXPECT_EQ(analytics.PendingCount(), 2u);
  EXPECT_TRUE(analytics.Flush());
  EXPECT_EQ(analytics.PendingCount(), 0u);
  ASSERT_EQ(collector.Accepted().size(), 1u);
  std::vector<Json> posted = JsonLines(collector.Accepted()[0]);
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0]["status"], "start");
  EXPECT_EQ(posted[1]["status"], "complete");
}

TEST_F(AnalyticsTest, AFailedPostKeepsTheEventsForTheNextTry) {
  Collector collector({500, 200});
  Analytics analytics(Settings(collector.Url()));
  analytics.AddProgressionEvent(ProgressionStatus::Fail, "Level_003", "", "");
  EXPECT_FALSE(analytics.Flush());
  EXPECT_EQ(analytics.PendingCount(), 1u);
  EXPECT_EQ(log.CountContaining("Analytics: post to"), 1);
  analytics.AddProgressionEvent(ProgressionStatus::Start, "Level_003", "", "");
  EXPECT_TRUE(analytics.Flush());
  ASSERT_EQ(collector.Accepted().size(), 1u);
  EXPECT_EQ(JsonLines(collector.Accepted()[0]).size(), 2u);
}

TEST_F(AnalyticsTest, AnUnreachableCollectorWarnsOnceAndKeepsEverything) {
  std::string url;
  { url = Collector({}).Url(); }  // a port that nothing listens on any more
  Analytics analytics(Settings(url));
  analytics.AddProgressionEvent(ProgressionStatus::Start, "Level_001", "", "");
  EXPECT_FALSE(analytics.Flush());
  EXPECT_FALSE(analytics.Flush());
  EXPECT_EQ(log.CountContaining("Analytics: post to"), 1);
  EXPECT_EQ(analytics.PendingCount(), 1u);
}

TEST_F(AnalyticsTest, TheDriverPostsOnItsIntervalAndAtShutdownEachEventOnce) {
  Collector collector({200, 200});
  {
    engine::FrameDriver driver;
    AnalyticsSettings settings = Settings(collector.Url());
    settings.postInterval = 1.0f;
    Analytics& analytics = driver.AddModule<Analytics>(settings);
    analytics.AddProgressionEvent(ProgressionStatus::Start, "Level_001", "", "");
    driver.Run(4, 0.25f);  // the interval is over: a background post is asked for
    analytics.Flush();     // waits for it
    analytics.AddProgressionEvent(ProgressionStatus::Complete, "Level_001", "", "");
  }
  std::vector<Json> all;
  for (const std::string& body : collector.Accepted()) {
    for (Json& j : JsonLines(body)) all.push_back(std::move(j));
  }
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]["status"], "start");
  EXPECT_EQ(all[1]["status"], "complete");
}

TEST_F(AnalyticsTest, ACollectorAddressThatIsNotPlainHttpTurnsPostingOff) {
  for (const char* url : {"https://collector.example/events", "http://", "http://host:99999/", "ftp://x"}) {
    log.Clear();
    Analytics analytics(Settings(url));
    analytics.AddProgressionEvent(ProgressionStatus::Start, "Level_001", "", "");
    EXPECT_EQ(log.CountContaining("posting is off"), 1) << url;
    EXPECT_EQ(analytics.PendingCount(), 0u);
    EXPECT_TRUE(analytics.Flush());
  }
}

TEST(HttpUrl, SplitsHostPortAndPath) {
  auto url = engine::ParseHttpUrl("http://127.0.0.1:8080/a/b");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->host, "127.0.0.1");
  EXPECT_EQ(url->port, "8080");
  EXPECT_EQ(url->path, "/a/b");
  url = engine::ParseHttpUrl("http://localhost");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->port, "80");
  EXPECT_EQ(url->path, "/");
  EXPECT_FALSE(engine::ParseHttpUrl("http://host/a b"));
  EXPECT_FALSE(engine::ParseHttpUrl("http://user@host/"));
}

}  // namespace
