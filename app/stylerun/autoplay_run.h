// AutoplayRun: the bot playing a session's levels, one frame a call, with the lines the game
// prints about it: the bot's results on stdout; the start, its progress and what went wrong
// on stderr. The desktop's headless mode runs it in a loop, the web page once an animation
// frame; both step the session by FIXED_FRAME_TIME, so a seed plays the same run on both.
//
//   AutoplayRun run(session, options.levels, options.seed, recorder);
//   while (run.Going()) { run.BeforeFrame(); session.Step(FIXED_FRAME_TIME); }
//   session.Quit();
//   return run.Finish();
#pragma once

#include <cstdint>

#include "app/stylerun/autoplay_bot.h"
#include "app/stylerun/session_setup.h"

namespace app {

class GameSession;
class RunRecorder;

class AutoplayRun {
 public:
  // `levels` 0: each level of the level set once. The recorder may be null.
  AutoplayRun(GameSession& session, int levels, uint64_t seed, RunRecorder* recorder);

  // True while the bot has levels to play and has not run past the frames they may take;
  // each true counts a frame.
  bool Going();
  // The bot decides this frame's finger; before the session's step.
  void BeforeFrame() { bot_.BeforeFrame(FIXED_FRAME_TIME); }
  // Reports how the run ended and returns the exit code: 0 when every level was played to
  // its end.
  int Finish() const;

 private:
  int levels_;
  AutoplayBot bot_;
  long long frameLimit_;
  long long frames_ = 0;
};

}  // namespace app
