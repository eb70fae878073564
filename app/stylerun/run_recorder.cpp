/*
 * Records a run while it is played. The starting preferences are read before the session boots and
 * go into the header; then presses and clicks gather in `frame_` until AfterFrame adds the touches
 * and writes them as one record. Finish adds the last state and the end record, and the destructor
 * just closes the file. AfterFrame and Finish return at once when the file is not open.
 */
#include "app/stylerun/run_recorder.h"

#include <cstdio>
#include <memory>

#include "app/stylerun/build_id.h"
#include "app/stylerun/game_session.h"
#include "app/stylerun/state_hash.h"
#include "engine/core/log.h"
#include "engine/input/touch_input.h"
#include "engine/platform/preferences.h"
#include "game/interface/pause_manger_behaviour.h"
#include "game/levels/level_save_manager.h"

namespace app {

namespace {

// Where the level loop keeps the level index (the session's start level writes it too).
constexpr const char* LEVEL_INDEX_KEY = "LevelIndex";

// Maps by name, so the numbers in the file do not depend on the engine's enum. The return after
// the switch is reached only by a value outside the four.
InputKind TouchKind(engine::TouchEventKind kind) {
  switch (kind) {
    case engine::TouchEventKind::Down: return InputKind::TouchDown;
    case engine::TouchEventKind::Move: return InputKind::TouchMove;
    case engine::TouchEventKind::Up: return InputKind::TouchUp;
    case engine::TouchEventKind::Cancel: return InputKind::TouchCancel;
  }
  return InputKind::TouchCancel;
}

}  // namespace

// An empty path reads from preferences without a file. A start level above zero replaces two
// stored values: level 3 gives LevelIndex 2, counted from zero, and LevelIndexPlayed 3, both
// marked present.
std::vector<StartingPreference> ReadStartingPreferences(const std::filesystem::path& preferencesFile, int startLevel) {
  auto stored = preferencesFile.empty() ? std::make_unique<engine::Preferences>()
                                        : std::make_unique<engine::Preferences>(preferencesFile);
  const engine::Preferences& prefs = *stored;
  std::vector<StartingPreference> out;
  for (std::string key : {std::string(LEVEL_INDEX_KEY), std::string(LEVEL_INDEX_KEY) + "Played",
                          std::string(Verdane::LevelManager::LevelSaveManager::IsEveryLevelPlayedSaveKey),
                          std::string(PauseMangerBehaviour::AUDIO_KEY), std::string(PauseMangerBehaviour::VIBRATION_KEY)}) {
    // A missing key is stored with value 0 and `present` false, which sets it apart from a stored
    // 0.
    StartingPreference p{key, prefs.HasKey(key), prefs.GetInt(key, 0)};
    if (startLevel > 0 && key == LEVEL_INDEX_KEY) p = {key, true, startLevel - 1};
    if (startLevel > 0 && key == std::string(LEVEL_INDEX_KEY) + "Played") p = {key, true, startLevel};
    out.push_back(std::move(p));
  }
  return out;
}

RunRecorder::RunRecorder(const std::filesystem::path& file, GameSession& session, const std::filesystem::path& dataDir,
                         uint64_t seed, std::vector<StartingPreference> preferences, RecordedBy recordedBy)
    : session_(session),
      file_(file),
      // A replay starts from the touch layer's own size: a window's size, set before the
      // first frame, is then the first frame's input.
      screenWidth_(engine::TouchInput::DEFAULT_SCREEN_WIDTH),
      screenHeight_(engine::TouchInput::DEFAULT_SCREEN_HEIGHT) {
  // Leaves the failure to the caller's IsOpen() check, and skips hashing the data folder for
  // nothing.
  if (!file_.IsOpen()) return;
  ReplayHeader header;
  header.buildId = BuildId();
  header.recordedBy = recordedBy;
  header.seed = seed;
  header.preferences = std::move(preferences);
  header.dataFiles = HashDataFolder(dataDir);
  header.stateInterval = STATE_INTERVAL;
  Write(ReplayWriter::Header(header));
}

// Does not call Finish, so a recorder destroyed without it leaves a replay that reads as cut.
RunRecorder::~RunRecorder() {
  if (file_.IsOpen() && !file_.Close()) engine::Log::Error(file_.Error());
}

void RunRecorder::AfterFrame(float dt) {
  if (!file_.IsOpen()) return;
  engine::TouchInput& input = session_.Driver().GetServices().Get<engine::TouchInput>();
  if (input.ScreenWidth() != screenWidth_ || input.ScreenHeight() != screenHeight_) {
    // The window layer sets the size before the frame, ahead of any press it reports.
    screenWidth_ = input.ScreenWidth();
    screenHeight_ = input.ScreenHeight();
    // Presses were added before the frame ran, so the size has to be put in front of them to be
    // replayed first.
    frame_.inputs.insert(frame_.inputs.begin(), RecordedInput::Screen(screenWidth_, screenHeight_));
  }
  for (const engine::TouchEvent& e : input.FrameEvents()) {
    Add(RecordedInput::Touch(TouchKind(e.kind), e.fingerId, e.position));
  }
  frame_.dt = dt;
  std::string record = writer_.Frame(frame_);
  // Whatever is added from here on belongs to the next frame.
  frame_.inputs.clear();
  ++frames_;
  // With an interval of 10, states follow frames 10, 20 and so on. The state joins the frame's
  // bytes, and both go out in one append.
  if (frames_ % STATE_INTERVAL == 0) record += ReplayWriter::State(frames_, probe_.Capture(session_.Driver()));
  Write(record);
}

void RunRecorder::Finish() {
  // `finished_` keeps a second call from writing another end record.
  if (!file_.IsOpen() || finished_) return;
  finished_ = true;
  std::string record;
  // A run of 25 frames has states after 10 and 20 and gets one for 25 here; a run of 20 already
  // has its last, and an empty run gets none.
  if (frames_ % STATE_INTERVAL != 0) record = ReplayWriter::State(frames_, probe_.Capture(session_.Driver()));
  record += ReplayWriter::End(frames_);
  Write(record);
}

std::unique_ptr<RunRecorder> OpenRecording(const std::string& file, GameSession& session, const SessionSettings& settings,
                                           std::vector<StartingPreference> preferences, RecordedBy recordedBy) {
  auto recorder = std::make_unique<RunRecorder>(file, session, settings.dataDir, settings.seed, std::move(preferences),
                                                recordedBy);
  if (!recorder->IsOpen()) {
    std::fprintf(stderr, "stylerun: %s\n", recorder->Error().c_str());
    return nullptr;
  }
  return recorder;
}

void RunRecorder::Write(const std::string& bytes) {
  // A failed write is logged and not passed on, so the game keeps playing without its recording.
  if (!file_.Append(bytes)) engine::Log::Error("the recording stopped: " + file_.Error());
}

}  // namespace app
