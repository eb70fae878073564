// The replay file: one recorded run of the game, its header (format version, build, data,
// seed, starting preferences) and then one record per frame (its time step and input) with a
// state record every few frames. docs/replays.md describes the bytes. The writer hands back
// each record whole, so a run cut short by a quit or a crash leaves only whole frames; the
// reader reads them up to the first one that is not whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/stylerun/state_hash.h"
#include "engine/core/vec2.h"

namespace app {

inline constexpr char REPLAY_MAGIC[8] = {'S', 'T', 'Y', 'L', 'R', 'U', 'N', 'R'};
inline constexpr uint16_t REPLAY_FORMAT_VERSION = 1;

// A preference the run started with; missing keys read as each reader's default, so a key
// that was not there is kept as missing, not as a value.
struct StartingPreference {
  std::string key;
  bool present = false;
  int value = 0;
  bool operator==(const StartingPreference&) const = default;
};

struct DataFileHash {
  std::string path;  // relative to the data folder, with '/' between folders
  uint64_t hash = 0;
  bool operator==(const DataFileHash&) const = default;
};

enum class RecordedBy : uint8_t { Player = 0, Bot = 1 };

struct ReplayHeader {
  uint16_t version = REPLAY_FORMAT_VERSION;
  std::string buildId;
  RecordedBy recordedBy = RecordedBy::Player;
  uint64_t seed = 1;
  std::vector<StartingPreference> preferences;
  std::vector<DataFileHash> dataFiles;  // sorted by path
  uint32_t stateInterval = 0;           // frames between state records
};

// What happened before a frame: a finger's event for the touch layer, a press on the
// interface, a button the bot clicked, a level the bot gave up on, a new screen size.
enum class InputKind : uint8_t {
  TouchDown = 0,
  TouchMove = 1,
  TouchUp = 2,
  TouchCancel = 3,
  PointerDown = 4,
  PointerUp = 5,
  ButtonClick = 6,
  SkipLevel = 7,
  ScreenSize = 8,
};

struct RecordedInput {
  InputKind kind = InputKind::TouchDown;
  int finger = 0;           // touches
  engine::Vec2 position;    // touches but a cancel, pointer presses
  std::string button;       // a click: the button's object name
  int width = 0;            // a screen size, in pixels
  int height = 0;
  bool operator==(const RecordedInput&) const = default;

  static RecordedInput Touch(InputKind kind, int finger, engine::Vec2 position) {
    RecordedInput in;
    in.kind = kind;
    in.finger = finger;
    in.position = position;
    return in;
  }
  static RecordedInput Pointer(InputKind kind, engine::Vec2 position) { return Touch(kind, 0, position); }
  static RecordedInput Click(std::string button) {
    RecordedInput in;
    in.kind = InputKind::ButtonClick;
    in.button = std::move(button);
    return in;
  }
  static RecordedInput Of(InputKind kind) {
    RecordedInput in;
    in.kind = kind;
    return in;
  }
  static RecordedInput Screen(int width, int height) {
    RecordedInput in = Of(InputKind::ScreenSize);
    in.width = width;
    in.height = height;
    return in;
  }
};

struct RecordedFrame {
  float dt = 0.0f;
  std::vector<RecordedInput> inputs;
};

// Every file of the data folder with a hash of its bytes, sorted by path.
std::vector<DataFileHash> HashDataFolder(const std::filesystem::path& dataDir);

// What differs between a replay's build and data and the running game's, one line each;
// empty when nothing does.
std::vector<std::string> Differences(const ReplayHeader& recorded, const std::string& buildId,
                                     const std::vector<DataFileHash>& dataFiles);

// Builds records as bytes; the caller writes each one whole.
class ReplayWriter {
 public:
  static std::string Header(const ReplayHeader& header);
  // The frame record; its time step is written only when it differs from the last frame's.
  std::string Frame(const RecordedFrame& frame);
  static std::string State(uint64_t frameNumber, const GameState& state);
  static std::string End(uint64_t frames);

 private:
  std::optional<float> lastDt_;
};

// Reads a replay from its bytes. Open() reads the header; Next() gives the records in turn.
class ReplayReader {
 public:
  enum class Kind { Frame, State, End, Cut, Broken };
  struct Record {
    Kind kind = Kind::Broken;
    RecordedFrame frame;          // Frame
    uint64_t frameNumber = 0;     // State: the frame it follows; End: the frames recorded
    GameState state;              // State
    std::string problem;          // Cut, Broken: what is wrong and where
  };

  // Reads the file and its header; nullopt with `error` saying why (no such file, not a
  // replay, a format version this game does not read, a header cut short).
  static std::optional<ReplayReader> Open(const std::filesystem::path& file, std::string& error);
  static std::optional<ReplayReader> FromBytes(std::string bytes, std::string& error);

  const ReplayHeader& Header() const { return header_; }
  // The next record. Cut: the file ends inside a record (the recording was stopped there);
  // Broken: a record that cannot be read. Both are last.
  Record Next();

 private:
  ReplayReader() = default;

  ReplayHeader header_;
  std::string bytes_;
  std::size_t at_ = 0;
  std::optional<float> lastDt_;
  bool over_ = false;
};

}  // namespace app
