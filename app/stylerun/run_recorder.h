// RunRecorder: writes a run of the game to a replay file as it is played. After each frame
// it writes what the frame took (its time step, the touches the touch layer applied, and the
// presses, clicks and level skips that came before it) and, every few frames, the game's
// state, each record whole in a mapped file, so a quit or a crash leaves every whole frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/stylerun/replay_file.h"
#include "engine/core/vec2.h"
#include "engine/platform/mapped_record_file.h"

namespace app {

class GameSession;
struct SessionSettings;

// The preferences a run starts from: the level index and level number, whether every
// level was played, the sound and haptics switches.
std::vector<StartingPreference> ReadStartingPreferences(const std::filesystem::path& preferencesFile, int startLevel);

class RunRecorder {
 public:
  // Frames between state records: the state costs about 50 bytes, a frame of play 15.
  static constexpr uint32_t STATE_INTERVAL = 10;

  // Opens `file` and writes the header; check IsOpen(). `preferences` are the ones the
  // session started from (read before it booted).
  RunRecorder(const std::filesystem::path& file, GameSession& session, const std::filesystem::path& dataDir,
              uint64_t seed, std::vector<StartingPreference> preferences, RecordedBy recordedBy);
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  bool IsOpen() const { return file_.IsOpen(); }
  // Why the file could not be opened or written.
  const std::string& Error() const { return file_.Error(); }

  // What the next frame takes besides touches, given before it runs.
  void PointerDown(engine::Vec2 screenPoint) { Add(RecordedInput::Pointer(InputKind::PointerDown, screenPoint)); }
  void PointerUp(engine::Vec2 screenPoint) { Add(RecordedInput::Pointer(InputKind::PointerUp, screenPoint)); }
  void ButtonClicked(const std::string& button) { Add(RecordedInput::Click(button)); }
  void LevelSkipped() { Add(RecordedInput::Of(InputKind::SkipLevel)); }

  // Writes the frame that just ran for `dt` seconds.
  void AfterFrame(float dt);
  // Writes the last state and the end record: the run ended as it should.
  void Finish();

  uint64_t BytesWritten() const { return file_.Size(); }

 private:
  void Add(RecordedInput input) { frame_.inputs.push_back(std::move(input)); }
  void Write(const std::string& bytes);

  GameSession& session_;
  engine::MappedRecordFile file_;
  ReplayWriter writer_;
  RecordedFrame frame_;
  StateProbe probe_;
  int screenWidth_;
  int screenHeight_;
  uint64_t frames_ = 0;
  bool finished_ = false;
};

// The recorder of a mode's run to `file` (written on stderr why not, and null, when it cannot
// write there). `preferences` as ReadStartingPreferences gave them before the session booted.
std::unique_ptr<RunRecorder> OpenRecording(const std::string& file, GameSession& session, const SessionSettings& settings,
                                           std::vector<StartingPreference> preferences, RecordedBy recordedBy);

}  // namespace app
