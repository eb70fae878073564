// PlayerLimits: how human the autoplay bot plays, one record per skill profile. The defaults
// are the bot's own; a playtest tool builds a profile by changing only the fields it means
// to, e.g. a slow, shaky player:
//   app::PlayerLimits slow;
//   slow.reactionFramesMin = 6;
//   slow.reactionFramesMax = 12;
//   slow.aimNoise = 0.4f;
//   app::AutoplayBot bot(driver, data, levels, seed, slow);
// Every draw within these limits comes from the bot's seed, so a seed and a profile give one
// playthrough.
#pragma once

namespace app {

struct PlayerLimits {
  // A level's runner waits for the first touch; the bot takes this many frames before it,
  // drawn per level between these two, both included (0.2 to 1.5 s).
  int firstTouchFramesMin = 12;
  int firstTouchFramesMax = 90;
  // The finger follows what the bot saw this many frames ago, drawn per level between these
  // two, both included (at 60 frames a second, 0 to 2 frames is 0 to 33 ms).
  int reactionFramesMin = 0;
  int reactionFramesMax = 2;
  // The finger aims up to this far (scene units) off the side it chose, a new aim every
  // `aimFrames` frames.
  float aimNoise = 0.15f;
  int aimFrames = 30;
  // The share of mini-game taps that come late, and by how many frames at most (at least one).
  float lateTapChance = 0.15f;
  int lateTapFramesMax = 6;
  // The share of control-bar attempts missed on purpose, so the miss path is played too.
  float missChance = 0.3f;
};

}  // namespace app
