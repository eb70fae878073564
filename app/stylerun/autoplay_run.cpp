/*
 * Bounds and judges the bot's run: the level count sets both when the bot is done and how many
 * frames it may use, and the collected results decide the exit code.
 */
#include "app/stylerun/autoplay_run.h"

#include <cstdio>

#include "app/stylerun/game_session.h"
#include "game/shared/shared_list.h"

namespace app {

namespace {

int LevelsToPlay(GameSession& session, int levels) {
  // Zero means one pass over the level set, or a single level if no set is found.
  if (levels != 0) return levels;
  auto* set = session.Data().Find<SharedList<engine::Object>>("levels/levelSet");
  return set ? set->Count() : 1;
}

}  // namespace

// levels_ is declared first, so it is ready for the bot and the frame limit. Each level adds (240
// + 60) * 60 = 18000 frames, so three levels allow 54000.
AutoplayRun::AutoplayRun(GameSession& session, int levels, uint64_t seed, RunRecorder* recorder)
    : levels_(LevelsToPlay(session, levels)),
      bot_(session.Driver(), session.Data(), levels_, seed),
      frameLimit_(static_cast<long long>(levels_) * static_cast<long long>((AutoplayBot::LEVEL_TIME_LIMIT + 60) * 60)) {
  bot_.SetReporters(stdout, stderr);
  bot_.SetRecorder(recorder);
  std::fprintf(stderr, "autoplay: %d level%s, seed %llu\n", levels_, levels_ == 1 ? "" : "s",
               static_cast<unsigned long long>(seed));
}

bool AutoplayRun::Going() { return !bot_.Done() && frames_++ < frameLimit_; }

int AutoplayRun::Finish() const {
  if (!bot_.Done()) {
    std::fprintf(stderr, "autoplay: stopped after %lld frames with %zu of %d levels played\n", frames_,
                 bot_.Results().size(), levels_);
    return 1;
  }
  // A level the bot gave up on did not finish: the run has not shown that the game can be played.
  int unfinished = 0;
  // Each timeout adds one; a failed level still counts as finished.
  for (const LevelResult& result : bot_.Results()) unfinished += result.result == "timeout";
  if (unfinished > 0) {
    std::fprintf(stderr, "autoplay: %d of %d level%s did not finish within %.0f s of game time\n", unfinished, levels_,
                 levels_ == 1 ? "" : "s", AutoplayBot::LEVEL_TIME_LIMIT);
    return 1;
  }
  return 0;
}

}  // namespace app
