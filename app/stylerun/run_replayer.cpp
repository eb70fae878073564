/*
 * Plays a recorded run back through a live game session and judges it against the states in the
 * recording. ReplayHeadless vets the file through OpenReplay, builds a session from the header's
 * seed and preferences, and hands both to RunReplayer. Each StepFrame then takes one frame record,
 * applies its inputs, steps the session and checks the state records that follow. The verdict and
 * counts gather in outcome_, and once Finish has set over_ no further record is read.
 */
#include "app/stylerun/run_replayer.h"

#include <cstdio>

#include "app/stylerun/build_id.h"
#include "app/stylerun/scratch_folder.h"
#include "app/stylerun/state_hash.h"
#include "engine/camera/camera_system.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/input/touch_input.h"
#include "engine/platform/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/interface_system.h"
#include "game/levels/level_manager_debugger.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The cast matches %llu on platforms where uint64_t is not unsigned long long.
std::string FrameName(uint64_t frame, double seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "frame %llu (%.2f s of game time)", static_cast<unsigned long long>(frame), seconds);
  return text;
}

}  // namespace

int ReportReplay(const ReplayOutcome& outcome) {
  std::fprintf(outcome.ExitCode() == 0 ? stdout : stderr, "replay: %s\n", outcome.message.c_str());
  return outcome.ExitCode();
}

SessionSettings ReplaySessionSettings(const ReplayHeader& header, const fs::path& dataDir, const ScratchFolder& scratch) {
  SessionSettings settings;
  settings.dataDir = dataDir;
  settings.preferencesFile = scratch.Path() / "preferences.json";
  settings.analytics.eventLog = scratch.Path() / "analytics.jsonl";
  settings.seed = header.seed;
  // The file has to be written before the session is built, because the settings hand over only
  // its path.
  engine::Preferences prefs(settings.preferencesFile);
  for (const StartingPreference& p : header.preferences) {
    // A preference the header marks as not present is left out of the file, so the game finds no
    // key at all rather than a stored value.
    if (p.present) prefs.SetInt(p.key, p.value);
  }
  prefs.Save();
  return settings;
}

RunReplayer::RunReplayer(GameSession& session, ReplayReader& reader)
    : session_(session),
      reader_(reader),
      script_(session.Driver().GetServices().Get<engine::TouchInput>().AddSource<engine::ScriptedTouchSource>()),
      screenWidth_(engine::TouchInput::DEFAULT_SCREEN_WIDTH),
      screenHeight_(engine::TouchInput::DEFAULT_SCREEN_HEIGHT) {
  ApplyRecordedScreenSize();
}

void RunReplayer::ApplyRecordedScreenSize() {
  engine::Services& services = session_.Driver().GetServices();
  services.Get<engine::TouchInput>().SetScreenSize(screenWidth_, screenHeight_);
  // The interface and the cameras are optional here, so a session without them still gets its
  // touch size set.
  if (auto* ui = services.Find<engine::InterfaceSystem>()) {
    ui->SetScreenSize({static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)});
  }
  if (auto* cameras = services.Find<engine::CameraSystem>()) cameras->SetPixelSize(screenWidth_, screenHeight_);
}

const ReplayOutcome& RunReplayer::Run() {
  while (StepFrame()) {
  }
  return outcome_;
}

bool RunReplayer::StepFrame() {
  if (over_) return false;
  // A record read ahead by the previous call comes first. Moving out of the optional leaves it
  // engaged, so without the reset below the emptied record would be played again on the next call.
  ReplayReader::Record record = pending_ ? std::move(*pending_) : reader_.Next();
  pending_.reset();
  switch (record.kind) {
    case ReplayReader::Kind::Frame: break;
    case ReplayReader::Kind::End:
      // The end record carries the total number of frames. If it says 120 and only 118 were
      // played, frames are missing and the replay counts as damaged, even though every state
      // checked so far matched.
      if (record.frameNumber != outcome_.frames) {
        Finish(ReplayOutcome::Verdict::Damaged, "the end record counts " + std::to_string(record.frameNumber) +
                                                    " frames, the replay has " + std::to_string(outcome_.frames));
      } else {
        outcome_.complete = true;
        Finish(ReplayOutcome::Verdict::Matched, "the replay matched to the end: " + std::to_string(outcome_.frames) +
                                                    " frames, " + std::to_string(outcome_.statesChecked) +
                                                    " states checked");
      }
      return false;
    // A recording that was cut off still counts as matched and exits with 0, but `complete` stays
    // false, which tells it apart from one that reached its end record.
    case ReplayReader::Kind::Cut:
      Finish(ReplayOutcome::Verdict::Matched, "the replay matched the " + std::to_string(outcome_.frames) +
                                                  " whole frames recorded (" + std::to_string(outcome_.statesChecked) +
                                                  " states checked); the recording stops there: " + record.problem);
      return false;
    // The loop at the bottom consumes every state record that follows a frame, so one can only
    // arrive here before the first frame has run.
    case ReplayReader::Kind::State:
      Finish(ReplayOutcome::Verdict::Damaged, "a state record for frame " + std::to_string(record.frameNumber) +
                                                  " stands before any frame after frame " +
                                                  std::to_string(outcome_.frames));
      return false;
    case ReplayReader::Kind::Broken:
      Finish(ReplayOutcome::Verdict::Damaged,
             "the replay is damaged after " + std::to_string(outcome_.frames) + " frames: " + record.problem);
      return false;
  }
  // The touches reach the touch layer in the frame that now runs; the rest is done before it.
  for (const RecordedInput& input : record.frame.inputs) {
    // Inputs are applied in recorded order. When one finds no target the verdict is already set,
    // and the frame is neither stepped nor counted.
    if (!Apply(input)) return false;
  }
  session_.Step(record.frame.dt);
  ++outcome_.frames;
  // The states recorded after this frame.
  for (;;) {
    // The only way to know that a frame has no more states is to read one record too far. That
    // record, whether a frame, an end or a broken one, waits in pending_ for the next call, so an
    // end is judged one call after the last frame.
    ReplayReader::Record next = reader_.Next();
    if (next.kind != ReplayReader::Kind::State) {
      pending_ = std::move(next);
      return true;
    }
    Check(next);
    if (over_) return false;
  }
}

bool RunReplayer::Apply(const RecordedInput& input) {
  engine::Services& services = session_.Driver().GetServices();
  engine::Scene& scene = session_.Driver().GetScene();
  switch (input.kind) {
    case InputKind::TouchDown: script_.Down(input.finger, input.position); break;
    case InputKind::TouchMove: script_.Move(input.finger, input.position); break;
    case InputKind::TouchUp: script_.Up(input.finger, input.position); break;
    case InputKind::TouchCancel: script_.Cancel(input.finger); break;
    case InputKind::PointerDown: services.Get<engine::InterfaceSystem>().PointerDown(input.position); break;
    case InputKind::PointerUp: services.Get<engine::InterfaceSystem>().PointerUp(input.position); break;
    case InputKind::ButtonClick: {
      for (engine::Button* button : scene.FindObjectsOfType<engine::Button>()) {
        // Names need not be unique: a disabled or inactive button is passed over, and the first
        // usable one of that name gets the click.
        if (button->Name() == input.button && button->IsInteractable() && button->IsActiveAndEnabled()) {
          button->Click();
          return true;
        }
      }
      // The frame being prepared is not counted yet, hence the + 1: with 10 frames played, a
      // missing button is reported for frame 11.
      Differ(outcome_.frames + 1, "the recording clicks \"" + input.button + "\", and no such button can be clicked here");
      return false;
    }
    case InputKind::SkipLevel: {
      auto* manager = scene.FindObjectOfType<Verdane::LevelManager::LevelManagerDebugger>();
      if (!manager) {
        Differ(outcome_.frames + 1, "the recording skips a level, and there is no level manager here");
        return false;
      }
      manager->NextLevelRaise();
      break;
    }
    case InputKind::ScreenSize:
      // The size is kept in the members so that ApplyRecordedScreenSize can put it back later,
      // after something else has changed it.
      screenWidth_ = input.width;
      screenHeight_ = input.height;
      ApplyRecordedScreenSize();
      break;
  }
  return true;
}

void RunReplayer::Check(const ReplayReader::Record& state) {
  // The frame was counted just before this check, so the numbers must be equal: the state after
  // the first frame carries 1. Any other number means the records are out of step, which is damage
  // and not a difference in the game.
  if (state.frameNumber != outcome_.frames) {
    Finish(ReplayOutcome::Verdict::Damaged, "a state record for frame " + std::to_string(state.frameNumber) +
                                                " follows frame " + std::to_string(outcome_.frames));
    return;
  }
  std::vector<std::string> parts =
      StateDifferences(state.state, probe_.Capture(session_.Driver()), session_.Data());
  if (parts.empty()) {
    ++outcome_.statesChecked;
    return;
  }
  std::string what = "the state differs from the recording's:";
  for (const std::string& part : parts) what += "\n  " + part;
  Differ(outcome_.frames, what);
}

// For a missing input target the clock has not yet been stepped into the named frame, so the time
// shown is the one at which that frame would begin.
void RunReplayer::Differ(uint64_t frame, std::string what) {
  outcome_.frame = frame;
  Finish(ReplayOutcome::Verdict::Differs,
         FrameName(frame, session_.Driver().Clock().TimeSinceStart()) + " is the first that differs: " + what);
}

void RunReplayer::Finish(ReplayOutcome::Verdict verdict, std::string message) {
  over_ = true;
  outcome_.verdict = verdict;
  outcome_.message = std::move(message);
}

std::optional<ReplayReader> OpenReplay(const fs::path& file, const fs::path& dataDir, bool anyway,
                                       ReplayOutcome& refusal, std::string& warnings) {
  std::string error;
  std::optional<ReplayReader> reader = ReplayReader::Open(file, error);
  // The refusal is set before anything is checked and stays set even when a reader is returned, so
  // a caller that goes on to play must replace the outcome.
  refusal.verdict = ReplayOutcome::Verdict::Refused;
  if (!reader) {
    refusal.message = "cannot replay " + error;
    return std::nullopt;
  }
  // These are differences of build and data between the header and this program, not of game
  // state.
  std::vector<std::string> differences = Differences(reader->Header(), BuildId(), HashDataFolder(dataDir));
  if (differences.empty()) return reader;
  std::string list;
  for (const std::string& d : differences) list += "\n  " + d;
  if (!anyway) {
    refusal.message = "refused: " + file.string() + " was recorded on another build or data:" + list +
                      "\n(--replay-anyway plays it all the same)";
    return std::nullopt;
  }
  warnings = "replaying all the same; it was recorded on another build or data:" + list;
  return reader;
}

ReplayOutcome ReplayHeadless(const fs::path& file, const fs::path& dataDir, bool anyway, int jobWorkers) {
  ReplayOutcome outcome;
  std::string warnings;
  std::optional<ReplayReader> reader = OpenReplay(file, dataDir, anyway, outcome, warnings);
  if (!reader) return outcome;
  // Declared before the session, so it is destroyed after it: the preferences and analytics files
  // live in this folder, and its destructor deletes them.
  ScratchFolder scratch;
  SessionSettings settings = ReplaySessionSettings(reader->Header(), dataDir, scratch);
  settings.jobWorkers = jobWorkers;
  GameSession session(settings, nullptr, nullptr);
  // The outcome still holds the Refused verdict from OpenReplay, so a failed boot gives exit code
  // 1.
  if (!session.Booted()) {
    outcome.message = "cannot replay: the game did not boot";
    for (const std::string& p : session.Problems()) outcome.message += "\n  " + p;
    return outcome;
  }
  RunReplayer replayer(session, *reader);
  outcome = replayer.Run();
  session.Quit();
  // The warnings are added last because the assignment from Run replaces the whole outcome,
  // message included.
  if (!warnings.empty()) outcome.message = warnings + "\n" + outcome.message;
  return outcome;
}

}  // namespace app
