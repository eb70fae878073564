/*
 * Starts tweens in a pool of reused records, moves them forward once a frame and retires them. A
 * start takes an index from free_ and adds it to active_; AfterRoutines walks active_, takes
 * running records through Advance, Begin and Apply, and ends them through Finish. Ending marks a
 * record Dead and raises its generation, which turns old handles inactive at once, but the slot
 * returns to free_ only in the compaction after the walk. Appending a tween to a sequence takes it
 * out of active_ and into a chain that the sequence advances and releases.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/contract.h"
#include "engine/core/quat.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/game_clock.h"

namespace engine {

namespace {

// One call for each setter type the program starts tweens with (a few dozen lambdas); number
// 0, which records hold when they have no setter, and the answer when the table is full, is
// a call that writes nothing.
constexpr uint32_t SET_CALLS = 4096;
void WriteNothing(void*, const void*) {}
// Slot 0 holds a real function so that Apply and AfterRoutines can call through the table without
// a null check.
void (*setCalls[SET_CALLS])(void* setter, const void* value) = {WriteNothing};
std::atomic<uint32_t> setCallCount{1};

}  // namespace

uint16_t Tweens::NumberSetCall(SetCall call) {
  // The atomic add gives each caller a slot of its own. Numbers that pass the check are below
  // 4096, so the cast to 16 bits loses nothing.
  uint32_t number = setCallCount.fetch_add(1, std::memory_order_relaxed);
  if (!Expect(number < SET_CALLS, "more setter types than tweens number: raise SET_CALLS in tweens.cpp")) return 0;
  setCalls[number] = call;
  return static_cast<uint16_t>(number);
}

// --- Tween handle ----------------------------------------------------------------------

auto Tween::Record() const { return tweens_ ? tweens_->Live(index_, generation_) : nullptr; }

// Live also accepts records in the Step state, so a tween waiting in a sequence counts as active.
bool Tween::IsActive() const { return Record() != nullptr; }

Tween& Tween::SetEase(Ease ease) {
  // On an ended tween the handle finds no record: the setter does nothing and the chain of calls
  // goes on.
  if (auto* c = Record()) c->ease = ease;
  return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
  if (auto* c = Record()) {
    c->flags = realTime ? (c->flags | Tweens::FLAG_REAL_TIME) : (c->flags & ~Tweens::FLAG_REAL_TIME);
  }
  return *this;
}

Tween& Tween::SetTarget(const Object& target) {
  if (auto* c = Record()) {
    c->flags |= Tweens::FLAG_HAS_TARGET;
    tweens_->X(index_).target = target.Handle();
  }
  return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
  if (Record()) tweens_->X(index_).onComplete = std::move(callback);
  return *this;
}

void Tween::Kill() {
  // A step inside a sequence is not Running, so it cannot be stopped alone; it ends with its
  // sequence.
  if (Record() && tweens_->IsRunning(index_)) tweens_->MarkDead(index_);
}

void Tween::Complete(bool withCallbacks) {
  if (Record() && tweens_->IsRunning(index_)) tweens_->CompleteRecord(index_, withCallbacks);
}

Sequence& Sequence::Append(Tween step) {
  // Both handles must be live and from the same pool, since steps are linked by index into that
  // pool. Anything else is ignored.
  if (Record() && step.tweens_ == tweens_ && step.index_ != index_ && step.Record()) {
    tweens_->AppendStep(index_, step.index_);
  }
  return *this;
}

// --- Pool ------------------------------------------------------------------------------

Tweens::Tweens() = default;

Tweens::~Tweens() {
  for (auto& chunk : chunks_) {
    for (std::size_t i = 0; i < CHUNK_SIZE; ++i) {
      State state = chunk->core[i].state;
      // Getter and setter live in raw bytes, so their destructors must be called by hand. Free and
      // Dead records are skipped because MarkDead has already done it.
      if (state != State::Free && state != State::Dead && chunk->extra[i].destroyAccess) {
        chunk->extra[i].destroyAccess(chunk->core[i].setter, chunk->extra[i].access);
      }
    }
  }
}

void Tweens::Attach(Scene& scene) { clock_ = &scene.Clock(); }

void Tweens::Grow() {
  uint32_t base = static_cast<uint32_t>(chunks_.size() * CHUNK_SIZE);
  chunks_.push_back(std::make_unique<Chunk>());
  // Both lists get room for the whole pool here, so pushing an index when a tween starts or is
  // released does not allocate.
  free_.reserve(chunks_.size() * CHUNK_SIZE);
  active_.reserve(chunks_.size() * CHUNK_SIZE);
  // Lowest indices first out, so a warm pool is walked in memory order.
  for (uint32_t i = static_cast<uint32_t>(CHUNK_SIZE); i-- > 0;) free_.push_back(base + i);
}

Tweens::Core* Tweens::Live(uint32_t index, uint32_t generation) {
  if (index >= PoolSize()) return nullptr;
  Core& c = C(index);
  // The generation tells a handle to an earlier tween from the one that now uses the same slot.
  if (X(index).generation != generation || c.state == State::Free || c.state == State::Dead) return nullptr;
  return &c;
}

uint32_t Tweens::NewRecord(uint8_t kind, float duration) {
  if (free_.empty()) Grow();
  uint32_t index = free_.back();
  free_.pop_back();
  Core& c = C(index);
  c.kind = kind;
  c.state = State::Running;
  // With NaN or infinity, elapsed would never reach the duration and the tween would never end.
  if (!Expect(IsFinite(duration), "Tweens: a tween's duration is not finite (NaN or infinity); give it a number "
                                  "of seconds (0 ends it at the next step)")) {
    duration = 0.0f;
  }
  // Negative durations become 0, which Advance treats as finished on the first step.
  c.duration = duration > 0.0f ? duration : 0.0f;
  c.elapsed = 0.0f;
  c.ease = DEFAULT_EASE;
  c.flags = 0;
  c.set = 0;
  Extra& x = X(index);
  x.target = {};
  x.get = nullptr;
  x.destroyAccess = nullptr;
  x.firstStep = x.lastStep = x.currentStep = x.nextStep = NONE;
  active_.push_back(index);
  return index;
}

// Ends a record in place: captures are destroyed now, but the index stays in active_ and out of
// free_, so a walk in progress cannot meet the slot reused by a new tween. Steps of a sequence die
// with it, including those already played, which stay in the Step state until then.
void Tweens::MarkDead(uint32_t index) {
  Core& c = C(index);
  Extra& x = X(index);
  c.state = State::Dead;
  ++x.generation;
  compact_ = true;
  if (x.destroyAccess) x.destroyAccess(c.setter, x.access);
  x.destroyAccess = nullptr;
  x.onComplete.Reset();
  for (uint32_t s = x.firstStep; s != NONE; s = X(s).nextStep) {
    if (C(s).state == State::Step) MarkDead(s);
  }
}

void Tweens::Release(uint32_t index) {
  Extra& x = X(index);
  for (uint32_t s = x.firstStep; s != NONE;) {
    // Read before the recursive call, which clears the step's link.
    uint32_t next = X(s).nextStep;
    Release(s);
    s = next;
  }
  x.firstStep = x.lastStep = x.currentStep = x.nextStep = NONE;
  x.owned = false;
  C(index).state = State::Free;
  free_.push_back(index);
}

void Tweens::AppendStep(uint32_t sequence, uint32_t step) {
  Core& s = C(step);
  // A tween that is already a step is refused, so no record sits in two chains; sequences cannot
  // be nested.
  if (s.state != State::Running || s.kind == KIND_SEQUENCE) return;
  s.state = State::Step;  // dropped from the active list at the next compaction
  compact_ = true;
  // Clearing the flag makes the step read its start value again when its turn comes, even if it
  // had already been running.
  s.flags &= ~FLAG_STARTED;
  s.elapsed = 0.0f;
  X(step).owned = true;  // released with its sequence
  Extra& seq = X(sequence);
  if (seq.lastStep == NONE) {
    seq.firstStep = seq.currentStep = step;
  } else {
    X(seq.lastStep).nextStep = step;
  }
  seq.lastStep = step;
  C(sequence).duration += s.duration;
  // A sequence without a target takes that of the first appended step that has one, so Kill and
  // Complete by target find the whole sequence. The target is copied at this moment; a later
  // SetTarget on the step does not reach the sequence.
  if ((s.flags & FLAG_HAS_TARGET) && !(C(sequence).flags & FLAG_HAS_TARGET)) {
    C(sequence).flags |= FLAG_HAS_TARGET;
    seq.target = X(step).target;
  }
}

// --- Starting --------------------------------------------------------------------------

Tween Tweens::ShakePosition(Transform& transform, float duration, Vec3 strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
  uint32_t index = NewRecord(KIND_SHAKE, duration);
  Core& c = C(index);
  Extra& x = X(index);
  c.flags |= FLAG_HAS_TARGET;
  x.shaken = transform.Handle();
  x.target = transform.Handle();
  x.strength = strength;
  x.randomness = randomness;
  // Uses the checked duration, not the argument. Vibrato 10 over 0.5 s makes 5 moves; the minimum
  // of 2 leaves one move out and one back.
  x.moves = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * c.duration)));
  x.snapping = snapping;
  x.fadeOut = fadeOut;
  x.rng.Seed(rng_.NextU32() | (uint64_t{rng_.NextU32()} << 32));
  return Tween(this, index, x.generation);
}

Sequence Tweens::CreateSequence() {
  // A sequence that gets no steps finishes on its first advance.
  uint32_t index = NewRecord(KIND_SEQUENCE, 0.0f);
  return Sequence(this, index, X(index).generation);
}

// --- Advancing -------------------------------------------------------------------------

void Tweens::Begin(uint32_t index) {
  Core& c = C(index);
  Extra& x = X(index);
  c.flags |= FLAG_STARTED;
  switch (c.kind) {
    case KIND_FLOAT: x.get(x.access, &c.from); break;
    case KIND_COLOUR: x.get(x.access, &x.colourFrom); break;
    case KIND_SHAKE:
      // The rest position is taken when the shake begins, not when it was created. If the
      // transform is gone, ApplyShake writes nothing.
      if (auto* t = static_cast<Transform*>(Object::Resolve(x.shaken))) x.origin = t->LocalPosition();
      x.move = 0;
      x.moveTo = Vec3::Zero();
      // A zero direction tells NextShakeMove that this is the first move; a reused record may
      // still hold an old one.
      x.direction = Vec3::Zero();
      NextShakeMove(x);
      break;
    default: break;
  }
}

// Makes the current goal the new start and picks the next goal; the last move goes back to zero
// offset. With 5 moves and fadeOut the amplitudes are 0.8, 0.6, 0.4 and 0.2, then zero.
void Tweens::NextShakeMove(Extra& x) {
  x.moveFrom = x.moveTo;
  ++x.move;
  if (x.move >= x.moves) {
    x.moveTo = Vec3::Zero();
    return;
  }
  Vec3 dir;
  if (x.direction.SqrLength() == 0.0f) {
    dir = Vec3(x.rng.Range(-1.0f, 1.0f), x.rng.Range(-1.0f, 1.0f), x.rng.Range(-1.0f, 1.0f)).Normalized();
    // Covers a random vector too short to normalize.
    if (dir.SqrLength() == 0.0f) dir = Vec3::Right();
  } else {
    // Roughly back the other way, turned by up to `randomness` about a random axis.
    Vec3 axis(x.rng.Range(-1.0f, 1.0f), x.rng.Range(-1.0f, 1.0f), x.rng.Range(-1.0f, 1.0f));
    float angle = x.rng.Range(-x.randomness, x.randomness);
    dir = (Quat::AngleAxis(angle, axis) * -x.direction).Normalized();
  }
  x.direction = dir;
  float amplitude = x.fadeOut ? 1.0f - static_cast<float>(x.move) / static_cast<float>(x.moves) : 1.0f;
  x.moveTo = Vec3::Scale(dir, x.strength) * amplitude;
}

void Tweens::ApplyShake(uint32_t index, float t) {
  Extra& x = X(index);
  auto* transform = static_cast<Transform*>(Object::Resolve(x.shaken));
  if (!transform) return;
  // Progress is counted in moves: eased 0.5 of 5 moves is 2.5, so the loop stops at move 3 and the
  // offset lies halfway along it.
  float progress = Evaluate(C(index).ease, t) * static_cast<float>(x.moves);
  while (x.move < x.moves && progress >= static_cast<float>(x.move)) NextShakeMove(x);
  // Moves are not replayed backwards. When an ease falls back below the current move, the clamp
  // holds the offset at that move's start.
  Vec3 offset = Vec3::LerpUnclamped(x.moveFrom, x.moveTo, Clamp01(progress - static_cast<float>(x.move - 1)));
  if (t >= 1.0f) offset = Vec3::Zero();
  // Rounds the offset rather than the position, so a fractional origin is kept.
  if (x.snapping) offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
  transform->SetLocalPosition(x.origin + offset);
}

void Tweens::Apply(uint32_t index, float t) {
  Core& c = C(index);
  switch (c.kind) {
    case KIND_FLOAT: {
      // From 0.2 to 1.0 with OutQuad at t = 0.5: eased 0.75 gives 0.2 + 0.8 * 0.75 = 0.8.
      float v = c.from + (c.to - c.from) * Evaluate(c.ease, t);
      setCalls[c.set](c.setter, &v);
      break;
    }
    case KIND_COLOUR: {
      const Extra& x = X(index);
      float e = Evaluate(c.ease, t);
      Rgba v{x.colourFrom.r + (x.colourTo.r - x.colourFrom.r) * e, x.colourFrom.g + (x.colourTo.g - x.colourFrom.g) * e,
             x.colourFrom.b + (x.colourTo.b - x.colourFrom.b) * e, x.colourFrom.a + (x.colourTo.a - x.colourFrom.a) * e};
      setCalls[c.set](c.setter, &v);
      break;
    }
    case KIND_SHAKE: ApplyShake(index, t); break;
    default: break;
  }
}

bool Tweens::Advance(uint32_t index, float dt, float& leftover) {
  Core& c = C(index);
  if (c.kind == KIND_SEQUENCE) return AdvanceSequence(index, dt, leftover);
  if (!(c.flags & FLAG_STARTED)) Begin(index);
  c.elapsed += dt;
  bool done = c.elapsed >= c.duration;
  leftover = done ? c.elapsed - c.duration : 0.0f;
  // Passing 1 at the end keeps an overshoot from running past the curve and avoids dividing by a
  // zero duration. With duration 0.5, elapsed 0.48 and dt 0.05, the leftover is 0.03.
  Apply(index, done ? 1.0f : c.elapsed / c.duration);
  return done;
}

// Plays as many steps as the time covers. With steps of 0.1 and 0.3 s and dt 0.25, the first ends
// and the second begins in the same call with 0.15.
bool Tweens::AdvanceSequence(uint32_t index, float dt, float& leftover) {
  float remaining = dt;
  while (true) {
    uint32_t step = X(index).currentStep;
    if (step == NONE) {
      leftover = remaining;
      return true;
    }
    float left = 0.0f;
    if (!Advance(step, remaining, left)) return false;
    // Moved out before the call, because a callback that kills the sequence makes MarkDead reset
    // the stored one.
    TweenCallback callback = std::move(X(step).onComplete);
    uint32_t next = X(step).nextStep;
    if (callback) callback();
    if (!IsRunning(index)) return false;  // the step's callback ended the sequence
    X(index).currentStep = next;
    remaining = left;
  }
}

void Tweens::Finish(uint32_t index, bool callCallback) {
  // MarkDead resets the stored callback, so it is taken out first. It runs after the record is
  // dead: the handle already reads inactive, and the callback may start new tweens.
  TweenCallback callback = std::move(X(index).onComplete);
  MarkDead(index);
  if (callCallback && callback) callback();
}

void Tweens::AfterRoutines() {
  const float dt = clock_ ? clock_->DeltaTime() : 0.0f;
  const float realDt = clock_ ? clock_->UnscaledDeltaTime() : 0.0f;
  // Fixed before the walk, so tweens started by callbacks wait for the next frame. Indexing is
  // needed because such a start may reallocate active_.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    uint32_t index = active_[i];
    Core& c = C(index);
    if (c.state != State::Running) continue;
    if ((c.flags & FLAG_HAS_TARGET) && !Object::Resolve(X(index).target)) {
      MarkDead(index);
      continue;
    }
    const float step = (c.flags & FLAG_REAL_TIME) ? realDt : dt;
    // The common case, a started float tween short of its end, without the general path.
    if (c.kind == KIND_FLOAT && (c.flags & FLAG_STARTED) && c.elapsed + step < c.duration) {
      c.elapsed += step;
      // Eased first: the ends are read after the call, so nothing waits on the stack across it.
      float eased = Evaluate(c.ease, c.elapsed / c.duration);
      float v = c.from + (c.to - c.from) * eased;
      setCalls[c.set](c.setter, &v);
      continue;
    }
    float leftover = 0.0f;
    // A setter or callback may have ended the tween during Advance; the second test keeps it from
    // being ended twice.
    if (Advance(index, step, leftover) && IsRunning(index)) Finish(index, true);
  }
  if (!compact_) return;
  compact_ = false;
  std::size_t kept = 0;
  for (uint32_t index : active_) {
    // Keeps running entries in start order. Dead steps are left to their sequence's Release; one
    // already released earlier in this loop is Free and simply drops out.
    State state = C(index).state;
    if (state == State::Running) {
      active_[kept++] = index;
    } else if (state == State::Dead && !X(index).owned) {
      Release(index);
    }
  }
  active_.resize(kept);
}

// --- Stopping --------------------------------------------------------------------------

void Tweens::CompleteRecord(uint32_t index, bool withCallbacks) {
  if (C(index).kind == KIND_SEQUENCE) {
    // Starts at the current step, since earlier ones have played, and runs in order so that each
    // step begins from the value the previous one left.
    for (uint32_t step = X(index).currentStep; step != NONE; step = X(step).nextStep) {
      if (!(C(step).flags & FLAG_STARTED)) Begin(step);
      Apply(step, 1.0f);
      TweenCallback callback = std::move(X(step).onComplete);
      if (withCallbacks && callback) callback();
      if (!IsRunning(index)) return;
    }
  } else {
    // Needed even for a jump to the end: a shake without Begin would have no origin to return to.
    if (!(C(index).flags & FLAG_STARTED)) Begin(index);
    Apply(index, 1.0f);
  }
  if (IsRunning(index)) Finish(index, withCallbacks);
}

int Tweens::Kill(const Object& target) {
  const ObjectHandle handle = target.Handle();
  int n = 0;
  // MarkDead leaves active_ unchanged, so the loop can go on. A sequence counts as one.
  for (uint32_t index : active_) {
    if (RunsFor(index, handle)) {
      MarkDead(index);
      ++n;
    }
  }
  return n;
}

int Tweens::Complete(const Object& target, bool withCallbacks) {
  // Copied up front, so the loop does not touch the target object after a callback has run.
  const ObjectHandle handle = target.Handle();
  int n = 0;
  // Completion callbacks may start tweens; those are not completed by this call.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    uint32_t index = active_[i];
    if (RunsFor(index, handle)) {
      CompleteRecord(index, withCallbacks);
      ++n;
    }
  }
  return n;
}

std::size_t Tweens::ActiveCount() const {
  std::size_t n = 0;
  // The list still holds ended tweens and appended steps until the next compaction, so its size
  // would count too many.
  for (uint32_t index : active_) n += C(index).state == State::Running ? 1 : 0;
  return n;
}

}  // namespace engine
