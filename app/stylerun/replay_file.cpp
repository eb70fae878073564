/*
 * Turns a recorded run into bytes and back. Each record is built in a Bytes buffer and wrapped as
 * tag, length and payload, and the reader walks the same layout with a Cursor bounded to one
 * header or one record. Nothing in the bytes names a field, so both sides must take the fields in
 * the same order. A repeated time step is left out, so writer and reader each carry the last one,
 * and frame records have to be written and read in sequence. HashDataFolder and Differences tell
 * whether the running game's data matches the recording's.
 */
#include "app/stylerun/replay_file.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr uint8_t FRAME_TAG = 'F';
constexpr uint8_t STATE_TAG = 'S';
constexpr uint8_t END_TAG = 'E';
constexpr uint8_t NEW_DT = 1;
// The differences listed by name before the rest are only counted.
constexpr std::size_t LISTED_DIFFERENCES = 8;

// FNV-1a: xor a byte in, then multiply. The cast matters where char is signed, since a
// sign-extended byte would also flip the high bits of `h`. The results are stored in recordings,
// so a change here makes old recordings disagree with unchanged data files.
uint64_t Fnv1a64(const char* data, std::size_t size, uint64_t h = 14695981039346656037ull) {
  for (std::size_t i = 0; i < size; ++i) {
    h ^= static_cast<uint8_t>(data[i]);
    h *= 1099511628211ull;
  }
  return h;
}

class Bytes {
 public:
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U16(uint16_t v) { Fixed(v, 2); }
  void U32(uint32_t v) { Fixed(v, 4); }
  void U64(uint64_t v) { Fixed(v, 8); }
  void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
  // Seven bits a byte, lowest first, with the high bit set on each byte but the last: 300 becomes
  // AC 02, and values below 128 take one byte.
  void Varint(uint64_t v) {
    while (v >= 0x80) {
      U8(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    U8(static_cast<uint8_t>(v));
  }
  // Zigzag: 0, -1, 1, -2 become 0, 1, 2, 3, so a small negative number stays short instead of
  // filling ten bytes. The right shift by 63 gives all ones for a negative value and zero
  // otherwise.
  void Signed(int64_t v) { Varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  void Text(const std::string& s) {
    Varint(s.size());
    out_ += s;
  }
  void Raw(const std::string& s) { out_ += s; }
  std::string& Out() { return out_; }
  // A record: its tag, the length of its payload, the payload.
  static std::string Record(uint8_t tag, Bytes& payload) {
    Bytes r;
    r.U8(tag);
    r.Varint(payload.out_.size());
    r.out_ += payload.out_;
    // A member is not moved out by a plain return, so without std::move the bytes would be copied.
    return std::move(r.out_);
  }

 private:
  // Low byte first whatever the machine's own order, so a file reads the same everywhere.
  // Cursor::Fixed is the reverse.
  void Fixed(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::string out_;
};

// Reads what Bytes writes; a read past the end sets `short_` and gives zeros, so a parser
// checks once at the end of what it read.
class Cursor {
 public:
  // Keeps a reference to `bytes`, which must outlive the cursor and stay unchanged; `end` is one
  // past the last readable byte.
  Cursor(const std::string& bytes, std::size_t begin, std::size_t end) : bytes_(bytes), at_(begin), end_(end) {}

  uint8_t U8() {
    if (at_ >= end_) {
      short_ = true;
      return 0;
    }
    return static_cast<uint8_t>(bytes_[at_++]);
  }
  uint16_t U16() { return static_cast<uint16_t>(Fixed(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Fixed(4)); }
  uint64_t U64() { return Fixed(8); }
  float F32() { return std::bit_cast<float>(U32()); }
  // Takes ten bytes at most, at shifts 0 to 63; if the tenth still has its high bit set the number
  // is bad. Running out of bytes ends the loop too, because the zero U8 gives has no high bit.
  uint64_t Varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b = U8();
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    bad_ = true;
    return v;
  }
  // Undoes the zigzag: 3 gives 1 ^ -1, which is -2.
  int64_t Signed() {
    uint64_t v = Varint();
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
  }
  std::string Text() {
    uint64_t n = Varint();
    // Compared with the room left rather than as at_ + n, which a huge damaged length could wrap
    // around. Moving to the end makes AtEnd() true, so loops that read until then stop.
    if (n > end_ - at_) {
      short_ = true;
      at_ = end_;
      return {};
    }
    std::string s = bytes_.substr(at_, n);
    at_ += n;
    return s;
  }
  bool Short() const { return short_; }
  bool Bad() const { return bad_; }
  bool AtEnd() const { return at_ >= end_; }
  std::size_t At() const { return at_; }

 private:
  uint64_t Fixed(int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(U8()) << (8 * i);
    return v;
  }
  const std::string& bytes_;
  std::size_t at_;
  std::size_t end_;
  bool short_ = false;
  bool bad_ = false;
};

// Relies on down, move and up being the first three values of InputKind. A cancel comes right
// after them and is left out because it carries no position.
bool IsTouch(InputKind kind) { return kind <= InputKind::TouchUp; }

// Writes the kind and then just the fields that kind uses, without a length: a pointer press is 1
// + 4 + 4 = 9 bytes. ReadInput has to take the same fields in the same order, or all later inputs
// of the frame are misread.
void WriteInput(Bytes& b, const RecordedInput& in) {
  b.U8(static_cast<uint8_t>(in.kind));
  switch (in.kind) {
    case InputKind::TouchDown:
    case InputKind::TouchMove:
    case InputKind::TouchUp:
      b.Signed(in.finger);
      b.F32(in.position.x);
      b.F32(in.position.y);
      break;
    case InputKind::TouchCancel: b.Signed(in.finger); break;
    case InputKind::PointerDown:
    case InputKind::PointerUp:
      b.F32(in.position.x);
      b.F32(in.position.y);
      break;
    case InputKind::ButtonClick: b.Text(in.button); break;
    case InputKind::SkipLevel: break;
    case InputKind::ScreenSize:
      b.Varint(static_cast<uint64_t>(in.width));
      b.Varint(static_cast<uint64_t>(in.height));
      break;
  }
}

// False for an input kind this format does not have.
bool ReadInput(Cursor& c, RecordedInput& in) {
  uint8_t kind = c.U8();
  // ScreenSize must stay the highest kind for this check to hold. An unknown kind cannot be
  // skipped, as its length is not written, so the caller gives up the whole record.
  if (kind > static_cast<uint8_t>(InputKind::ScreenSize)) return false;
  in.kind = static_cast<InputKind>(kind);
  if (IsTouch(in.kind) || in.kind == InputKind::TouchCancel) in.finger = static_cast<int>(c.Signed());
  if (IsTouch(in.kind) || in.kind == InputKind::PointerDown || in.kind == InputKind::PointerUp) {
    in.position.x = c.F32();
    in.position.y = c.F32();
  }
  if (in.kind == InputKind::ButtonClick) in.button = c.Text();
  if (in.kind == InputKind::ScreenSize) {
    in.width = static_cast<int>(c.Varint());
    in.height = static_cast<int>(c.Varint());
  }
  return true;
}

// Floats go out bit for bit, so a state read back equals the captured one exactly. With level
// index 3 and 200 live objects the size is 32 + 4 + 1 + 8 + 2 = 47 bytes.
void WriteState(Bytes& b, const GameState& s) {
  for (float v : {s.position.x, s.position.y, s.position.z, s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w,
                  s.energy}) {
    b.F32(v);
  }
  b.U32(s.style);
  b.Signed(s.levelIndex);
  b.U64(s.random);
  b.Varint(s.liveObjects);
}

// The pointers must stay in the order of WriteState's values. Nothing is checked here; Next()
// looks at the cursor afterwards.
GameState ReadState(Cursor& c) {
  GameState s;
  for (float* v : {&s.position.x, &s.position.y, &s.position.z, &s.rotation.x, &s.rotation.y, &s.rotation.z,
                   &s.rotation.w, &s.energy}) {
    *v = c.F32();
  }
  s.style = c.U32();
  s.levelIndex = static_cast<int32_t>(c.Signed());
  s.random = c.U64();
  s.liveObjects = static_cast<uint32_t>(c.Varint());
  return s;
}

}  // namespace

// Errors land in `ec` instead of being thrown, and one from the walk ends it: a folder that does
// not exist gives an empty list.
std::vector<DataFileHash> HashDataFolder(const fs::path& dataDir) {
  std::vector<DataFileHash> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The generic form has '/' on every platform, so paths recorded on one system match those of
    // another.
    files.push_back({fs::relative(it->path(), dataDir, ec).generic_string(), Fnv1a64(content.data(), content.size())});
  }
  // Folders are walked in no fixed order, while Differences needs both lists sorted by this same
  // comparison.
  std::sort(files.begin(), files.end(), [](const DataFileHash& a, const DataFileHash& b) { return a.path < b.path; });
  return files;
}

// Goes through both sorted lists in one pass, like a merge: the smaller path in front exists on
// one side only. With a, c recorded and b, c here, a is reported as gone, b as new, and the hashes
// of c are compared. The build's line comes first and does not count towards the limit.
std::vector<std::string> Differences(const ReplayHeader& recorded, const std::string& buildId,
                                     const std::vector<DataFileHash>& dataFiles) {
  std::vector<std::string> out;
  if (recorded.buildId != buildId) {
    out.push_back("build: recorded with \"" + recorded.buildId + "\", this game is \"" + buildId + "\"");
  }
  std::vector<std::string> files;
  auto a = recorded.dataFiles.begin();
  auto b = dataFiles.begin();
  while (a != recorded.dataFiles.end() || b != dataFiles.end()) {
    // The end checks come first in each condition so that a finished iterator is never
    // dereferenced.
    if (b == dataFiles.end() || (a != recorded.dataFiles.end() && a->path < b->path)) {
      files.push_back("data file " + a->path + " was in the recording's data and is not in this one");
      ++a;
    } else if (a == recorded.dataFiles.end() || b->path < a->path) {
      files.push_back("data file " + b->path + " is new since the recording");
      ++b;
    } else {
      if (a->hash != b->hash) files.push_back("data file " + a->path + " differs from the recording's");
      ++a;
      ++b;
    }
  }
  for (std::size_t i = 0; i < files.size() && i < LISTED_DIFFERENCES; ++i) out.push_back(files[i]);
  // With 11 differing files, eight are named and the last line says 3 more.
  if (files.size() > LISTED_DIFFERENCES) {
    out.push_back("and " + std::to_string(files.size() - LISTED_DIFFERENCES) + " more data files differ");
  }
  return out;
}

// The body is built first because its size is written ahead of it. Magic, version and size have
// fixed widths, 8 + 2 + 4 = 14 bytes, so a reader can refuse another version before touching a
// body laid out differently.
std::string ReplayWriter::Header(const ReplayHeader& header) {
  Bytes body;
  body.Text(header.buildId);
  body.U8(static_cast<uint8_t>(header.recordedBy));
  body.U64(header.seed);
  body.U32(header.stateInterval);
  body.Varint(header.preferences.size());
  for (const StartingPreference& p : header.preferences) {
    body.Text(p.key);
    body.U8(p.present ? 1 : 0);
    body.U32(static_cast<uint32_t>(p.value));
  }
  body.Varint(header.dataFiles.size());
  for (const DataFileHash& f : header.dataFiles) {
    body.Text(f.path);
    body.U64(f.hash);
  }
  Bytes out;
  // The size is passed because the magic has no terminating zero.
  out.Raw(std::string(REPLAY_MAGIC, sizeof REPLAY_MAGIC));
  out.U16(header.version);
  out.U32(static_cast<uint32_t>(body.Out().size()));
  out.Raw(body.Out());
  return std::move(out.Out());
}

std::string ReplayWriter::Frame(const RecordedFrame& frame) {
  Bytes payload;
  // Compares bits, not values, so the replay gets exactly the recorded step. For steps 1/60, 1/60,
  // 1/30 the first and third records carry a float and the second only its flag byte.
  bool newDt = !lastDt_ || std::bit_cast<uint32_t>(*lastDt_) != std::bit_cast<uint32_t>(frame.dt);
  payload.U8(newDt ? NEW_DT : 0);
  if (newDt) payload.F32(frame.dt);
  lastDt_ = frame.dt;
  // No count is written; the record's length tells the reader where the inputs end.
  for (const RecordedInput& in : frame.inputs) WriteInput(payload, in);
  return Bytes::Record(FRAME_TAG, payload);
}

std::string ReplayWriter::State(uint64_t frameNumber, const GameState& state) {
  Bytes payload;
  payload.Varint(frameNumber);
  WriteState(payload, state);
  return Bytes::Record(STATE_TAG, payload);
}

// A replay without this record is reported as cut, even if all its frames are whole.
std::string ReplayWriter::End(uint64_t frames) {
  Bytes payload;
  payload.Varint(frames);
  return Bytes::Record(END_TAG, payload);
}

std::optional<ReplayReader> ReplayReader::Open(const fs::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::ostringstream bytes;
  // An empty file leaves `bytes` empty, and FromBytes then refuses it for its missing magic.
  bytes << in.rdbuf();
  std::optional<ReplayReader> reader = FromBytes(bytes.str(), error);
  if (!reader) error = file.string() + ": " + error;
  return reader;
}

// Checks the magic, then the version, then the body, so a foreign file or another version gets its
// own message rather than "damaged". The bytes are moved into the reader before any cursor is
// made, since cursors refer to them.
std::optional<ReplayReader> ReplayReader::FromBytes(std::string bytes, std::string& error) {
  ReplayReader r;
  r.bytes_ = std::move(bytes);
  Cursor c(r.bytes_, 0, r.bytes_.size());
  if (r.bytes_.size() < sizeof REPLAY_MAGIC || std::memcmp(r.bytes_.data(), REPLAY_MAGIC, sizeof REPLAY_MAGIC) != 0) {
    error = "not a stylerun replay (it does not start with \"STYLRUNR\")";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < sizeof REPLAY_MAGIC; ++i) c.U8();
  uint16_t version = c.U16();
  uint32_t headerSize = c.U32();
  if (c.Short()) {
    error = "the replay ends inside its header";
    return std::nullopt;
  }
  if (version != REPLAY_FORMAT_VERSION) {
    error = "replay format version " + std::to_string(version) + " is " +
            (version < REPLAY_FORMAT_VERSION ? "older than" : "newer than") + " the version " +
            std::to_string(REPLAY_FORMAT_VERSION) + " this game reads; it cannot be played here";
    return std::nullopt;
  }
  if (headerSize > r.bytes_.size() - c.At()) {
    error = "the replay ends inside its header";
    return std::nullopt;
  }
  Cursor h(r.bytes_, c.At(), c.At() + headerSize);
  ReplayHeader& header = r.header_;
  header.version = version;
  header.buildId = h.Text();
  uint8_t by = h.U8();
  // Any other value passes as Player for now; the check after the lists refuses those above 1.
  header.recordedBy = by == 1 ? RecordedBy::Bot : RecordedBy::Player;
  header.seed = h.U64();
  header.stateInterval = h.U32();
  uint64_t prefs = h.Varint();
  // A damaged count can be enormous. Stopping at the first short read keeps the list from filling
  // with empty entries up to that count.
  for (uint64_t i = 0; i < prefs && !h.Short(); ++i) {
    StartingPreference p;
    p.key = h.Text();
    p.present = h.U8() != 0;
    p.value = static_cast<int>(h.U32());
    header.preferences.push_back(std::move(p));
  }
  uint64_t files = h.Varint();
  for (uint64_t i = 0; i < files && !h.Short(); ++i) {
    DataFileHash f;
    f.path = h.Text();
    f.hash = h.U64();
    header.dataFiles.push_back(std::move(f));
  }
  // Bytes left over count as damage too: the fields must use up the header size exactly.
  if (h.Short() || h.Bad() || by > 1 || !h.AtEnd()) {
    error = "the replay's header is damaged";
    return std::nullopt;
  }
  r.at_ = c.At() + headerSize;
  return r;
}

// Gives one record and moves `at_` past it. After an end, cut or broken record `over_` is set, and
// each further call returns a Broken record, the default kind.
ReplayReader::Record ReplayReader::Next() {
  Record rec;
  if (over_) {
    rec.problem = "read past the end of the replay";
    return rec;
  }
  std::size_t start = at_;
  // Reports the byte where the record starts, even if the trouble was found further in, after
  // `at_` had moved on.
  auto stop = [&](Kind kind, std::string problem) {
    over_ = true;
    rec.kind = kind;
    rec.problem = std::move(problem) + " (byte " + std::to_string(start) + ")";
    return rec;
  };
  // The recorder grows its file ahead of the records and writes a record's tag last: a zero
  // tag is where the recording stopped.
  if (at_ >= bytes_.size() || bytes_[at_] == 0) return stop(Kind::Cut, "the replay ends without its end record");
  Cursor lead(bytes_, at_, bytes_.size());
  uint8_t tag = lead.U8();
  uint64_t size = lead.Varint();
  if (lead.Short() || size > bytes_.size() - lead.At()) {
    return stop(Kind::Cut, "the replay ends inside a record: the recording stopped while writing it");
  }
  if (lead.Bad()) return stop(Kind::Broken, "a record's length cannot be read");
  Cursor c(bytes_, lead.At(), lead.At() + size);
  // Moves on by the stated length, not by what parsing uses; the check after the switch demands
  // that the two agree.
  at_ = lead.At() + size;
  switch (tag) {
    case FRAME_TAG: {
      rec.kind = Kind::Frame;
      uint8_t flags = c.U8();
      // An unknown flag could mean fields this code cannot place, so the rest of the payload is
      // not read.
      if (flags & ~NEW_DT) return stop(Kind::Broken, "a frame record with unknown flags");
      if (flags & NEW_DT) {
        lastDt_ = c.F32();
      } else if (!lastDt_) {
        return stop(Kind::Broken, "the first frame record has no time step");
      }
      rec.frame.dt = *lastDt_;
      // Also ends on damaged input: a read that comes up short leaves the cursor at its end, and
      // the check after the switch reports it.
      while (!c.AtEnd()) {
        RecordedInput in;
        if (!ReadInput(c, in)) return stop(Kind::Broken, "a frame record with an unknown kind of input");
        rec.frame.inputs.push_back(std::move(in));
      }
      break;
    }
    case STATE_TAG:
      rec.kind = Kind::State;
      rec.frameNumber = c.Varint();
      rec.state = ReadState(c);
      break;
    case END_TAG:
      rec.kind = Kind::End;
      rec.frameNumber = c.Varint();
      // Whatever follows the end record, such as space the file was grown by, is not read.
      over_ = true;
      break;
    default: return stop(Kind::Broken, "a record of unknown kind " + std::to_string(tag));
  }
  if (c.Short() || c.Bad() || !c.AtEnd()) return stop(Kind::Broken, "a record whose contents do not fit its length");
  return rec;
}

}  // namespace app
