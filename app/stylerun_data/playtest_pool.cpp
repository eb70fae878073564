/*
 * Plays a list of runs in forked child processes and gathers their records. PlayAll keeps up to
 * `workers` children going, each with a pipe back to the parent: the child writes its record as
 * JSON and exits, while the parent polls the pipes and adds what arrives to that child's Worker.
 * End of file on a pipe hands the text to Collect, which waits for the child and parses it. A run
 * that cannot start, or whose worker dies, gets its record from Failed instead, so it still counts
 * towards the finished runs.
 */
#include "app/stylerun_data/playtest_pool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>

#include "engine/data/json_text.h"
#include "engine/types/json.h"

namespace playtest {

namespace {

constexpr int BAR_WIDTH = 30;

// The parent's side of one child. The output is parsed after the pipe has closed, since a single
// read may stop in the middle of the JSON.
struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::size_t index = 0;
  std::string output;
};

// Writes all of `text`, through interruptions and short writes.
void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

class ProgressBar {
 public:
  ProgressBar(std::FILE* out, std::size_t total)
      : out_(out), total_(total), redraw_(out && ::isatty(::fileno(out))), start_(std::chrono::steady_clock::now()) {}

  void Done(std::size_t done) {
    if (!out_ || total_ == 0) return;
    // Without a terminal a line every tenth, so a log file stays short.
    int tenth = static_cast<int>(done * 10 / total_);
    // With 40 runs the tenth changes at 4, 8, 12 and so on, so those calls print. The initial -1
    // lets the call for 0 through as well.
    if (!redraw_ && tenth == lastTenth_ && done != total_) return;
    lastTenth_ = tenth;
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Assumes the remaining runs take as long as the finished ones: 10 of 40 done after 20 s gives
    // 2 s a run and 60 s left.
    double left = done > 0 ? elapsed / static_cast<double>(done) * static_cast<double>(total_ - done) : 0.0;
    int filled = static_cast<int>(done * BAR_WIDTH / total_);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(BAR_WIDTH - filled), '-');
    std::fprintf(out_, "%splaytest [%s] %zu/%zu runs, %.0f s, about %.0f s left%s", redraw_ ? "\r" : "", bar.c_str(),
                 done, total_, elapsed, left, redraw_ ? "" : "\n");
    if (redraw_ && done == total_) std::fputc('\n', out_);
    std::fflush(out_);
  }

 private:
  std::FILE* out_;
  std::size_t total_;
  bool redraw_;
  int lastTenth_ = -1;
  std::chrono::steady_clock::time_point start_;
};

RunRecord Failed(const RunPlan& plan, const std::string& why) {
  RunRecord record;
  record.level = plan.level;
  record.profile = plan.profile;
  record.run = plan.run;
  record.seed = plan.seed;
  record.result = "error";
  record.errors.push_back(why);
  return record;
}

// The run in a child process; its record goes to the parent through `fd`.
[[noreturn]] void RunChild(const RunPlan& plan, int fd) {
  std::string text = ToJson(PlayRun(plan)).dump();
  WriteAll(fd, text);
  ::close(fd);
  // The parent's buffers, exit handlers and leak checks are the parent's, not this copy's.
  ::_exit(0);
}

RunRecord Collect(const Worker& worker, const RunPlan& plan) {
  int status = 0;
  // The wait also reaps the child, so it does not linger as a zombie.
  while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) {
    return Failed(plan, std::string("the worker died of signal ") + std::to_string(WTERMSIG(status)) + " (" +
                            strsignal(WTERMSIG(status)) + ")");
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return Failed(plan, "the worker exited with status " + std::to_string(WEXITSTATUS(status)));
  }
  engine::ParseFailure failure;
  std::optional<engine::Json> json = engine::ParseJson(worker.output, failure);
  RunRecord record;
  // A clean exit does not prove a whole record, because WriteAll gives up silently when a write
  // fails; the parse decides.
  if (!json || !FromJson(*json, record)) return Failed(plan, "the worker's record could not be read");
  return record;
}

}  // namespace

std::vector<RunRecord> PlayAll(const std::vector<RunPlan>& plans, int workers, std::FILE* progress) {
  std::vector<RunRecord> records(plans.size());
  workers = std::max(workers, 1);
  ProgressBar bar(progress, plans.size());
  bar.Done(0);
  // Fork copies unflushed stdio buffers, so they are emptied first; otherwise a flush in a child
  // could print the parent's text again.
  if (progress) std::fflush(progress);
  std::fflush(stdout);
  std::vector<Worker> running;
  std::size_t next = 0;
  std::size_t done = 0;
  while (done < plans.size()) {
    while (static_cast<int>(running.size()) < workers && next < plans.size()) {
      int fds[2];
      if (::pipe(fds) != 0) {
        records[next] = Failed(plans[next], std::string("cannot make a pipe: ") + std::strerror(errno));
        ++next;
        bar.Done(++done);
        continue;
      }
      // Both sides then close the pipe end they do not use. The parent has to drop the write end
      // before the next fork, or later children would inherit it and hold back the end of file
      // that marks a finished worker.
      pid_t pid = ::fork();
      if (pid == 0) {
        ::close(fds[0]);
        for (const Worker& w : running) ::close(w.fd);
        RunChild(plans[next], fds[1]);
      }
      ::close(fds[1]);
      if (pid < 0) {
        ::close(fds[0]);
        records[next] = Failed(plans[next], std::string("cannot start a worker: ") + std::strerror(errno));
        ++next;
        bar.Done(++done);
        continue;
      }
      running.push_back({pid, fds[0], next, {}});
      ++next;
    }
    // Nothing is running here only when the last plans failed to start, so the outer condition
    // ends the loop.
    if (running.empty()) continue;
    std::vector<pollfd> polls;
    for (const Worker& w : running) polls.push_back({w.fd, POLLIN, 0});
    if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
    // Backwards, because the erase below shifts later workers down; the ones still to visit keep
    // matching their entry in `polls`.
    for (std::size_t i = running.size(); i-- > 0;) {
      if (polls[i].revents == 0) continue;
      Worker& w = running[i];
      char buffer[65536];
      ssize_t n = ::read(w.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        w.output.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      ::close(w.fd);
      // `w` refers into `running`, so it has to be used before the erase.
      records[w.index] = Collect(w, plans[w.index]);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      bar.Done(++done);
    }
  }
  return records;
}

}  // namespace playtest
