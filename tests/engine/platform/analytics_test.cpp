/*
 * Exercises the analytics client: events become JSON lines in a log on disk, and a poster thread
 * sends undelivered lines to an HTTP collector. A loopback server plays a script of statuses and a
 * fake writer can run out of room, so failures come on demand. Tests move the client's time on by
 * stepping frames, and wait for the poster where they count its requests frame by frame. A cursor
 * file keeps how far delivery got, which lets a later client on the same log carry on. The retry
 * schedule, URL parsing and the exact text of a line are checked too.
 */
#include "engine/platform/analytics.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/core/log.h"
#include "engine/frame/frame_driver.h"
#include "engine/types/json.h"
#include "support/http_request.h"
#include "support/temp_folder.h"

using engine::Analytics;
using engine::AnalyticsSettings;
using engine::Json;
using engine::ProgressionStatus;
using test::TempFolder;

namespace {

// Json::parse throws on a line that is not complete JSON, so a torn line, or two run together,
// fails the test that reads it. A newline at the very end adds no empty element, because getline
// stops there.
std::vector<Json> JsonLines(const std::string& text) {
  std::vector<Json> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
  return out;
}

// A collector on 127.0.0.1 that answers each request with the next status of its script,
// and keeps the bodies of the requests it answered with 2xx. A status of 0 accepts and reads
// the request and never answers (the connection stays open until the collector goes).
// Bounded: it stops after its script or when told to.
class Collector {
 public:
  explicit Collector(std::vector<int> statuses) : statuses_(std::move(statuses)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so bind takes a free one and getsockname reads back which; no fixed
    // port can clash with another process.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t len = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &len);
    port_ = ntohs(address.sin_port);
    ::listen(listener_, 8);
    // Started last, once the socket listens and all members exist: Serve uses the mutex and the
    // vectors, which are declared after the thread.
    thread_ = std::thread([this] { Serve(); });
  }
  ~Collector() {
    ::shutdown(listener_, SHUT_RDWR);
    // The shutdown above wakes a poll that still waits for a connection, so the join need not sit
    // out its time limit. The listener is closed only once the thread no longer uses it.
    thread_.join();
    ::close(listener_);
    for (int client : silent_) ::close(client);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
  std::vector<std::string> Accepted() {
    // The caller gets a copy made under the lock, so it can walk the bodies while the thread adds
    // more.
    std::lock_guard lock(mutex_);
    return accepted_;
  }
  int Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void Serve() {
    for (int status : statuses_) {
      pollfd p{listener_, POLLIN, 0};
      // Ten seconds is the limit for each request, not for the whole script. A wake-up without
      // POLLIN, such as a hang-up, ends the thread as a timeout does.
      if (::poll(&p, 1, 10000) <= 0 || !(p.revents & POLLIN)) return;
      int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      std::string request = test::ReadHttpRequest(client);
      {
        // Recorded before the answer goes out: the client may look as soon as it has it.
        std::lock_guard lock(mutex_);
        ++requests_;
        // Integer division sorts the statuses: 200 / 100 is 2 and the body is kept, 500 / 100 is 5
        // and the request is only counted. The 4 skips the blank line that ends the headers.
        if (status / 100 == 2) accepted_.push_back(request.substr(request.find("\r\n\r\n") + 4));
      }
      if (status == 0) {
        // Held rather than closed: a closed connection would tell the client at once that no
        // answer is coming, and its own time limit would go untested.
        silent_.push_back(client);
        continue;
      }
      // Each answer ends its connection, so every status in the script serves one connection.
      // MSG_NOSIGNAL keeps a client that has already gone from ending the test process with
      // SIGPIPE.
      std::string answer = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(client);
    }
  }

  std::vector<int> statuses_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  // Guards accepted_ and requests_, which tests read while the thread runs.
  std::mutex mutex_;
  std::vector<std::string> accepted_;
  int requests_ = 0;
  // Used without the lock: the thread fills it, and the destructor reads it only after the join.
  std::vector<int> silent_;
};

// An event log on a disk that can be filled and emptied.
class FakeDisk final : public engine::EventLogWriter {
 public:
  // Lives outside the writer because the client takes ownership of the FakeDisk, while the test
  // still has to fill the disk and read what was written.
  struct State {
    bool full = false;
    std::string text;
  };
  explicit FakeDisk(State& state) : state_(state) {}
  bool Append(std::string_view text, std::string& error) override {
    // A full disk refuses the whole text and leaves what it holds unchanged, so no partial line
    // appears here.
    if (state_.full) {
      error = "No space left on device";
      return false;
    }
    state_.text += text;
    return true;
  }
  std::uint64_t Size() const override { return state_.text.size(); }

 private:
  State& state_;
};

// Waits (bounded) for the poster thread to finish what it was asked to do.
bool WaitUntilIdle(const Analytics& analytics) {
  // The limit is on the steady clock, so a change of the system time cannot stretch or cut it.
  // False means the poster was still busy after ten seconds; callers assert on the result.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!analytics.Idle()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  TempFolder folder;
  // Collects what the engine logs during a test, so that tests can check a warning came once and
  // not per event or per try.
  engine::LogCapture log;
  AnalyticsSettings Settings(std::string url = "") {
    AnalyticsSettings s;
    // Tests that write this file themselves first create its data folder; the others leave that to
    // the client.
    s.eventLog = folder / "data/analytics.jsonl";
    s.collectorUrl = std::move(url);
    return s;
  }
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineInTheLogAtOnce) {
  Analytics analytics(Settings());
  // Not needed before adding events: other tests here log without calling it.
  analytics.Initialize();
  analytics.AddProgressionEvent(ProgressionStatus::Start, "Level_008", "", "");
  std::vector<Json> lines = JsonLines(TempFolder::Read(analytics.EventLog()));  // the client is still running
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["status"], "start");
  EXPECT_EQ(lines[0]["progression1"], "Level_008");
  EXPECT_EQ(lines[0]["progression2"], "");
  // The newline inside the string must be escaped in the file. Written raw it would split the
  // event over two lines, and neither would parse.
  analytics.AddProgressionEvent(ProgressionStatus::Fail, "a\"b\nc", "x", "y");
  analytics.AddProgressionEvent(ProgressionStatus::Complete, "Level_009", "World_1", "");
  lines = JsonLines(TempFolder::Read(analytics.EventLog()));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1]["status"], "fail");
  EXPECT_EQ(lines[1]["progression1"], "a\"b\nc");
  EXPECT_EQ(lines[2]["status"], "complete");
  EXPECT_EQ(lines[2]["progression2"], "World_1");
  // The sequence goes up by one per event within a session, so the third line is two ahead of the
  // first.
  EXPECT_EQ(lines[2]["sequence"].get<int>(), lines[0]["sequence"].get<int>() + 2);
  EXPECT_EQ(lines[2]["session"], lines[0]["session"]);
  EXPECT_EQ(analytics.PendingCount(), 0u);  // no collector: nothing waits to be posted
}

TEST_F(AnalyticsTest, ANextRunAppendsToTheLog) {
  { Analytics(Settings()).AddProgressionEvent(ProgressionStatus::Start, "Level_001", "", ""); }
  { Analytics(Settings()).AddProgressionEvent(ProgressionStatus::Start, "Level_002", "", ""); }
  // Each client above is a temporary destroyed within its own block, so the second opens a log
  // that the first has already let go of.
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
  // One request carries both events: the script has a single status, and a second request would
  // get no answer.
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
  // The collector keeps no body for the 500, so the single accepted body is the second try,
  // holding the failed event and the one added since.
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
  // Two failed tries, one warning: a collector that stays away does not fill the log.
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
    // Four steps of 0.25 s add up to the 1 s interval exactly. The second event comes after that
    // post and has only the driver's teardown to send it.
    driver.Run(4, 0.25f);  // the interval is over: a background post is asked for
    analytics.Flush();     // waits for it
    analytics.AddProgressionEvent(ProgressionStatus::Complete, "Level_001", "", "");
  }
  std::vector<Json> all;
  for (const std::string& body : collector.Accepted()) {
    for (Json& j : JsonLines(body)) all.push_back(std::move(j));
  }
  // The script would accept a repeated event in its second request, so the count of two is what
  // shows that nothing was sent twice.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]["status"], "start");
  EXPECT_EQ(all[1]["status"], "complete");
}

TEST_F(AnalyticsTest, ACollectorAddressThatIsNotPlainHttpTurnsPostingOff) {
  // In turn: a scheme with TLS, a missing host, a port above 65535 and a scheme other than HTTP.
  // Each gives one warning, and Flush then succeeds because nothing waits.
  for (const char* url : {"https://collector.example/events", "http://", "http://host:99999/", "ftp://x"}) {
    log.Clear();
    Analytics analytics(Settings(url));
    analytics.AddProgressionEvent(ProgressionStatus::Start, "Level_001", "", "");
    EXPECT_EQ(log.CountContaining("posting is off"), 1) << url;
    EXPECT_EQ(analytics.PendingCount(), 0u);
    EXPECT_TRUE(analytics.Flush());
  }
}

TEST_F(AnalyticsTest, AFullDiskKeepsEventsInMemoryAndWritesThemOnceThereIsRoom) {
  // Declared before the driver, so it outlives the module's writer, which only refers to it.
  FakeDisk::State disk;
  engine::FrameDriver driver;
  AnalyticsSettings settings = Settings();
  // Four events meet a full disk with room for three in memory: Level_005 pushes out Level_002,
  // leaving three unwritten and one dropped.
  settings.maxUnwritten = 3;
  Analytics& analytics = driver.AddModule<Analytics>(settings, std::make_unique<FakeDisk>(disk));
  analytics.AddProgressionEvent(ProgressionStatus::Start, "Level_001", "", "");
  disk.full = true;
  for (const char* level : {"Level_002", "Level_003", "Level_004", "Level_005"}) {
    analytics.AddProgressionEvent(ProgressionStatus::Complete, level, "", "");
  }
  EXPECT_EQ(log.CountContaining("Analytics: cannot write the event log"), 1);  // once, not per event
  EXPECT_EQ(analytics.UnwrittenCount(), 3u);
  EXPECT_EQ(analytics.DroppedCount(), 1);
  disk.full = false;
  // Three steps reach 0.75 s, too early for another try although there is room again; the fourth
  // reaches 1 s and writes all three.
  driver.Run(3, 0.25f);  // the next try is a second of real time after the last one
  EXPECT_EQ(analytics.UnwrittenCount(), 3u);
  driver.Step(0.25f);
  EXPECT_EQ(analytics.UnwrittenCount(), 0u);
  EXPECT_EQ(log.CountContaining("is written again: 3 events written late, 1 event dropped"), 1);
  std::vector<Json> lines = JsonLines(disk.text);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["progression1"], "Level_001");
  EXPECT_EQ(lines[1]["progression1"], "Level_003");  // the oldest waiting one made room
  EXPECT_EQ(lines[3]["progression1"], "Level_005");
}

TEST_F(AnalyticsTest, WhatTheLogCannotTakeByTheEndIsCountedAsLost) {
  AnalyticsSettings settings = Settings();
  // On Linux this device opens normally and fails every write with "no space left", so the real
  // file writer meets a full disk here.
  settings.eventLog = "/dev/full";
  Analytics analytics(settings);
  analytics.AddProgressionEvent(ProgressionStatus::Start, "Level_001", "", "");
  analytics.AddProgressionEvent(ProgressionStatus::Fail, "Level_001", "", "");
  EXPECT_EQ(log.CountContaining("Analytics: cannot write the event log \"/dev/full\""), 1);
  EXPECT_EQ(analytics.UnwrittenCount(), 2u);
  // Until now the two events were only waiting in memory. Shutdown is their last chance, and what
  // still fails there moves to the dropped count.
  analytics.Shutdown();
  EXPECT_EQ(analytics.DroppedCount(), 2);
  EXPECT_EQ(log.CountContaining("2 events could not be written to the event log \"/dev/full\" and are lost"), 1);
}

TEST_F(AnalyticsTest, ALineACrashCutShortIsCutOffBeforeTheNextOne) {
  std::filesystem::create_directories(folder / "data");
  // The second line has no newline and stops inside a string. Appending straight after it would
  // glue the new event to the fragment, and JsonLines would throw; cutting back to the last
  // newline leaves one old line and one new.
  TempFolder::Write(folder / "data/analytics.jsonl", "{\"event\":\"progression\"}\n{\"event\":\"prog");
  { Analytics(Settings()).AddProgressionEvent(ProgressionStatus::Start, "Level_002", "", ""); }
  std::vector<Json> lines = JsonLines(TempFolder::Read(folder / "data/analytics.jsonl"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["progression1"], "Level_002");
}

TEST_F(AnalyticsTest, QuittingWaitsASecondAtMostForASilentCollectorAndTheNextRunSends) {
  {
    // The script has room for a second request, so the count of one below shows that shutdown does
    // not try again after its wait runs out.
    Collector silent({0, 0});
    engine::FrameDriver driver;
    Analytics& analytics = driver.AddModule<Analytics>(Settings(silent.Url()));
    analytics.AddProgressionEvent(ProgressionStatus::Start, "Level_001", "", "");
    analytics.AddProgressionEvent(ProgressionStatus::Complete, "Level_001", "", "");
    auto before = std::chrono::steady_clock::now();
    analytics.Shutdown();
    std::chrono::duration<double> waited = std::chrono::steady_clock::now() - before;
    EXPECT_LT(waited.count(), 1.5);  // the limit is 1 s; the rest is slack for a busy machine
    EXPECT_EQ(silent.Requests(), 1);
    EXPECT_EQ(log.CountContaining("2 events not delivered yet"), 1);
  }
  Collector collector({200});
  engine::FrameDriver driver;
  Analytics& analytics = driver.AddModule<Analytics>(Settings(collector.Url()));
  // Nothing was added to this client: both events come from the log of the run before, whose
  // cursor did not move past them.
  EXPECT_EQ(analytics.PendingCount(), 2u);
  driver.Step(0.02f);  // what an earlier run left goes out at once, not after the interval
  ASSERT_TRUE(WaitUntilIdle(analytics));
  ASSERT_EQ(collector.Accepted().size(), 1u);
  std::vector<Json> posted = JsonLines(collector.Accepted()[0]);
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[1]["status"], "complete");
  EXPECT_EQ(analytics.PendingCount(), 0u);
  // The cursor file holds a byte position in the log as decimal text. Equal to the file's size, it
  // says that every line was delivered.
  EXPECT_EQ(std::stoull(TempFolder::Read(analytics.CursorFile())),
            std::filesystem::file_size(analytics.EventLog()));
}

TEST_F(AnalyticsTest, DeliveredEventsAreNotSentAgainByTheNextRun) {
  {
    Collector collector({200});
    engine::FrameDriver driver;
    driver.AddModule<Analytics>(Settings(collector.Url())).AddProgressionEvent(ProgressionStatus::Start, "L", "", "");
  }  // delivered at shutdown
  std::uint64_t before = std::filesystem::file_size(folder / "data/analytics.jsonl");
  Collector collector({200});
  Analytics analytics(Settings(collector.Url()));
  EXPECT_EQ(analytics.PendingCount(), 0u);
  analytics.AddProgressionEvent(ProgressionStatus::Fail, "L", "", "");
  EXPECT_TRUE(analytics.Flush());
  ASSERT_EQ(collector.Accepted().size(), 1u);
  ASSERT_EQ(JsonLines(collector.Accepted()[0]).size(), 1u);
  // The cursor counts from the start of the log, not of the run, so once the new line is delivered
  // it lies beyond the size the log had before.
  EXPECT_GT(std::stoull(TempFolder::Read(analytics.CursorFile())), before);
}

TEST_F(AnalyticsTest, AFailedPostIsTriedAgainWithBackOff) {
  std::filesystem::create_directories(folder / "data");
  // A line left by an earlier run makes the first post due at once, so the frames below count from
  // a known start.
  TempFolder::Write(folder / "data/analytics.jsonl", "{\"event\":\"progression\",\"status\":\"start\"}\n");
  Collector collector({500, 500, 200});
  engine::FrameDriver driver;
  AnalyticsSettings settings = Settings(collector.Url());
  settings.firstRetry = 0.5f;
  Analytics& analytics = driver.AddModule<Analytics>(settings);
  std::vector<int> requestsAfterFrame;
  // At 0.25 s a frame, the 0.5 s wait takes two frames and the doubled wait of 1 s takes four, so
  // requests go out in frames 0, 2 and 6.
  for (int frame = 0; frame < 8; ++frame) {
    driver.Step(0.25f);
    // The outcome has to be known before time moves on; otherwise a slow answer could shift the
    // retry to a later frame and change the counts.
    ASSERT_TRUE(WaitUntilIdle(analytics));
    requestsAfterFrame.push_back(collector.Requests());
  }
  // At once, 0.5 s after the failure, then 1 s after the second one.
  EXPECT_EQ(requestsAfterFrame, (std::vector<int>{1, 1, 2, 2, 2, 2, 3, 3}));
  EXPECT_EQ(analytics.PendingCount(), 0u);
}

TEST(PostSchedule, WaitsTheIntervalAndBacksOffAfterFailures) {
  struct Case {
    std::vector<bool> outcomes;
    float wait;
  };
  // The wait is the interval after a success or before any post. Failures in a row start at 1 s
  // and double, so five give 16 s; seven would give 64 s and are held to the 30 s interval. One
  // success starts the doubling afresh.
  for (const Case& c : std::vector<Case>{{{}, 30.0f},
                                         {{false}, 1.0f},
                                         {{false, false}, 2.0f},
                                         {{false, false, false, false, false}, 16.0f},
                                         {{false, false, false, false, false, false, false}, 30.0f},
                                         {{false, false, true}, 30.0f},
                                         {{false, false, true, false}, 1.0f}}) {
    engine::PostSchedule schedule(30.0f, 1.0f, false);
    for (bool ok : c.outcomes) schedule.Posted(ok);
    EXPECT_EQ(schedule.Wait(), c.wait) << c.outcomes.size();
    // Time adds up over calls: three quarters of the wait is not enough, and the last quarter
    // completes it. These products are exact in float, so no rounding blurs the boundary.
    EXPECT_FALSE(schedule.Advance(c.wait * 0.75f));
    EXPECT_TRUE(schedule.Advance(c.wait * 0.25f));
  }
  // With true as the third argument the first post is due before any time has passed.
  EXPECT_TRUE(engine::PostSchedule(30.0f, 1.0f, true).Advance(0.0f));
}

TEST_F(AnalyticsTest, ACollectorOffLoopbackNeedsItsHostConfigured) {
  Analytics elsewhere(Settings("http://collector.example:8080/events"));
  elsewhere.AddProgressionEvent(ProgressionStatus::Start, "Level_001", "", "");
  EXPECT_EQ(log.CountContaining("neither loopback nor a configured collector host; posting is off"), 1);
  EXPECT_EQ(elsewhere.PendingCount(), 0u);
  AnalyticsSettings settings = Settings("http://collector.example:8080/events");
  settings.collectorHosts = {"collector.example"};
  // A log of its own: the first client's event is already in the shared one and could be counted
  // as left over, making two pending instead of one.
  settings.eventLog = folder / "data/other.jsonl";
  Analytics configured(settings);
  configured.AddProgressionEvent(ProgressionStatus::Start, "Level_001", "", "");
  EXPECT_EQ(configured.PendingCount(), 1u);
}

TEST(HttpUrl, LoopbackHosts) {
  for (const char* host : {"localhost", "127.0.0.1", "127.1.2.254"}) EXPECT_TRUE(engine::IsLoopbackHost(host)) << host;
  // An address needs exactly four parts, each from 0 to 255, and a name must match whole: starting
  // with "localhost" is not enough.
  for (const char* host : {"127.0.0", "127.0.0.256", "127.0.0.1.5", "128.0.0.1", "localhost.example", "", "127..0.1"}) {
    EXPECT_FALSE(engine::IsLoopbackHost(host)) << host;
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
  // Without a port or a path in the URL, the HTTP defaults are filled in.
  EXPECT_EQ(url->port, "80");
  EXPECT_EQ(url->path, "/");
  // A raw space would end the target early in the request line. A user name before the host is
  // refused rather than taken as part of it.
  EXPECT_FALSE(engine::ParseHttpUrl("http://host/a b"));
  EXPECT_FALSE(engine::ParseHttpUrl("http://user@host/"));
}

}  // namespace

// An event's line is the JSON library's text of its fields, whatever the game's strings
// hold (quotes, control characters, bytes that are not UTF-8); an event that goes straight
// into the log, as every one in play does, makes no heap allocation.
TEST_F(AnalyticsTest, AnEventsLineIsTheJsonOfItsFieldsAndWritingItAllocatesNothing) {
  struct Case {
    ProgressionStatus status;
    const char* statusName;
    std::string progression1, progression2, progression3;
  };
  // Between them the strings hold characters JSON must escape, valid UTF-8 beyond ASCII, a
  // three-byte sequence missing its last byte, bytes that never occur in UTF-8, and a text long
  // enough to make buffers grow.
  const std::vector<Case> cases = {
      {ProgressionStatus::Start, "start", "Level_001", "Template_000", ""},
      {ProgressionStatus::Fail, "fail", "a\"b\\c\n\t\x01", "caf\xc3\xa9", "cut \xe2\x82"},
      {ProgressionStatus::Complete, "complete", "not \xff\xfe UTF-8", std::string(300, 'x'), "Level_\x7f"},
  };
  Analytics analytics(Settings());
  std::size_t allocations = 0;
  for (int round = 0; round < 2; ++round) {
    bench::AllocationScope scope;
    for (const Case& c : cases) analytics.AddProgressionEvent(c.status, c.progression1, c.progression2, c.progression3);
    // Overwritten each round, so only the second round's count is checked; the first may allocate
    // while buffers grow to the longest line.
    allocations = scope.Count();
  }
  EXPECT_EQ(allocations, 0u) << "the second round writes where the first did";

  // Hides the fixture's log capture of the same name for the rest of the test.
  std::istringstream log(TempFolder::Read(analytics.EventLog()));
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2 * cases.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Case& c = cases[i % cases.size()];
    // The parser rejects invalid UTF-8, so getting past this line already shows that the broken
    // bytes were replaced in the file.
    Json written = Json::parse(lines[i]);
    Json event = Json::object();
    event["event"] = "progression";
    event["status"] = c.statusName;
    event["progression1"] = c.progression1;
    event["progression2"] = c.progression2;
    event["progression3"] = c.progression3;
    // Session and time cannot be known in advance and are taken from the line itself; the sequence
    // is predictable, running from 1 to 6 across both rounds.
    event["session"] = written["session"];
    event["sequence"] = static_cast<long long>(i + 1);
    event["time"] = written["time"];
    // The arguments ask for compact text, with non-ASCII characters left as they are and invalid
    // bytes replaced; the default error handler would throw on them.
    EXPECT_EQ(lines[i], event.dump(-1, ' ', false, Json::error_handler_t::replace)) << i;
  }
}
