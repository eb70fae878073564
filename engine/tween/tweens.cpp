#include "engine/tween/tweens.h"

#include <cassert>
#include <cmath>

#include "engine/core/quat.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/game_clock.h"

namespace engine {

// --- Tween handle ----------------------------------------------------------------------

bool Tween::IsActive() const { return tweens_ && tweens_->Live(index_, generation_); }

Tween& Tween::SetEase(Ease ease) {
  if (auto* r = tweens_ ? tweens_->Live(index_, generation_) : nullptr) r->ease = ease;
  return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
  if (auto* r = tweens_ ? tweens_->Live(index_, generation_) : nullptr) r->realTime = realTime;
  return *this;
}

Tween& Tween::SetTarget(const Object& target) {
  if (auto* r = tweens_ ? tweens_->Live(index_, generation_) : nullptr) r->target = target.Handle();
  return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
  if (auto* r = tweens_ ? tweens_->Live(index_, generation_) : nullptr) r->onComplete = std::move(callback);
  return *this;
}

void Tween::Kill() {
  if (auto* r = tweens_ ? tweens_->Live(index_, generation_) : nullptr) {
    if (r->state == Tweens::State::Running) tweens_->MarkDead(*r);
  }
}

void Tween::Complete(bool withCallbacks) {
  if (auto* r = tweens_ ? tweens_->Live(index_, generation_) : nullptr) {
    if (r->state == Tweens::State::Running) tweens_->CompleteRecord(index_, withCallbacks);
  }
}

Sequence& Sequence::Append(Tween step) {
  Tweens::Record* seq = tweens_ ? tweens_->Live(index_, generation_) : nullptr;
  if (seq && step.tweens_ == tweens_ && step.index_ != index_ && tweens_->Live(step.index_, step.generation_)) {
    tweens_->AppendStep(index_, step.index_);
  }
  return *this;
}

// --- Pool ------------------------------------------------------------------------------

Tweens::Tweens() = default;

Tweens::~Tweens() {
  for (auto& chunk : chunks_) {
    for (std::size_t i = 0; i < CHUNK_SIZE; ++i) {
      Record& r = chunk[i];
      if (r.state != State::Free && r.state != State::Dead && r.destroyAccess) r.destroyAccess(r.access);
    }
  }
}

void Tweens::Attach(Scene& scene) { clock_ = &scene.Clock(); }

void Tweens::Grow() {
  auto chunk = std::make_unique<Record[]>(CHUNK_SIZE);
  uint32_t base = static_cast<uint32_t>(chunks_.size() * CHUNK_SIZE);
  chunks_.push_back(std::move(chunk));
  free_.reserve(chunks_.size() * CHUNK_SIZE);
  active_.reserve(chunks_.size() * CHUNK_SIZE);
  // Lowest indices first out, so a warm pool is walked in memory order.
  for (uint32_t i = static_cast<uint32_t>(CHUNK_SIZE); i-- > 0;) free_.push_back(base + i);
}

void Tweens::Reserve(std::size_t count) {
  while (PoolSize() < count) Grow();
}

Tweens::Record* Tweens::Live(uint32_t index, uint32_t generation) {
  if (index >= PoolSize()) return nullptr;
  Record& r = At(index);
  if (r.generation != generation || r.state == State::Free || r.state == State::Dead) return nullptr;
  return &r;
}

uint32_t Tweens::NewRecord(uint8_t kind, float duration) {
  if (free_.empty()) Grow();
  uint32_t index = free_.back();
  free_.pop_back();
  Record& r = At(index);
  r.kind = kind;
  r.state = State::Running;
  r.duration = duration > 0.0f ? duration : 0.0f;
  r.elapsed = 0.0f;
  r.ease = DEFAULT_EASE;
  r.started = false;
  r.realTime = false;
  r.target = {};
  r.set = nullptr;
  r.get = nullptr;
  r.destroyAccess = nullptr;
  r.firstStep = r.lastStep = r.currentStep = r.nextStep = NONE;
  active_.push_back(index);
  return index;
}

void Tweens::MarkDead(Record& r) {
  r.state = State::Dead;
  ++r.generation;
  if (r.destroyAccess) r.destroyAccess(r.access);
  r.destroyAccess = nullptr;
  r.onComplete.Reset();
  for (uint32_t s = r.firstStep; s != NONE; s = At(s).nextStep) {
    if (At(s).state == State::Step) MarkDead(At(s));
  }
}

void Tweens::Release(uint32_t index) {
  Record& r = At(index);
  for (uint32_t s = r.firstStep; s != NONE;) {
    uint32_t next = At(s).nextStep;
    Release(s);
    s = next;
  }
  r.firstStep = r.lastStep = r.currentStep = r.nextStep = NONE;
  r.state = State::Free;
  r.owned = false;
  free_.push_back(index);
}

void Tweens::AppendStep(uint32_t sequence, uint32_t step) {
  Record& s = At(step);
  if (s.state != State::Running || s.kind == KIND_SEQUENCE) return;
  s.state = State::Step;  // dropped from the active list at the next compaction
  s.owned = true;         // released with its sequence
  s.started = false;
  s.elapsed = 0.0f;
  Record& seq = At(sequence);
  if (seq.lastStep == NONE) {
    seq.firstStep = seq.currentStep = step;
  } else {
    At(seq.lastStep).nextStep = step;
  }
  seq.lastStep = step;
  seq.duration += s.duration;
  if (seq.target.IsNull()) seq.target = s.target;
}

// --- Starting --------------------------------------------------------------------------

Tween Tweens::ShakePosition(Transform& transform, float duration, Vec3 strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
  uint32_t index = NewRecord(KIND_SHAKE, duration);
  Record& r = At(index);
  r.shaken = transform.Handle();
  r.target = transform.Handle();
  r.strength = strength;
  r.randomness = randomness;
  r.moves = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * r.duration)));
  r.snapping = snapping;
  r.fadeOut = fadeOut;
  r.rng.Seed(rng_.NextU32() | (uint64_t{rng_.NextU32()} << 32));
  return Tween(this, index, r.generation);
}

Sequence Tweens::CreateSequence() {
  uint32_t index = NewRecord(KIND_SEQUENCE, 0.0f);
  return Sequence(this, index, At(index).generation);
}

// --- Advancing -------------------------------------------------------------------------

void Tweens::Begin(Record& r) {
  r.started = true;
  switch (r.kind) {
    case KIND_FLOAT: r.get(r.access, &r.from); break;
    case KIND_COLOUR: r.get(r.access, &r.colourFrom); break;
    case KIND_SHAKE:
      if (auto* t = static_cast<Transform*>(Object::Resolve(r.shaken))) r.origin = t->LocalPosition();
      r.move = 0;
      r.moveTo = Vec3::Zero();
      r.direction = Vec3::Zero();
      NextShakeMove(r);
      break;
    default: break;
  }
}

void Tweens::NextShakeMove(Record& r) {
  r.moveFrom = r.moveTo;
  ++r.move;
  if (r.move >= r.moves) {
    r.moveTo = Vec3::Zero();
    return;
  }
  Vec3 dir;
  if (r.direction.SqrLength() == 0.0f) {
    dir = Vec3(r.rng.Range(-1.0f, 1.0f), r.rng.Range(-1.0f, 1.0f), r.rng.Range(-1.0f, 1.0f)).Normalized();
    if (dir.SqrLength() == 0.0f) dir = Vec3::Right();
  } else {
    // Roughly back the other way, turned by up to `randomness` about a random axis.
    Vec3 axis = Vec3(r.rng.Range(-1.0f, 1.0f), r.rng.Range(-1.0f, 1.0f), r.rng.Range(-1.0f, 1.0f));
    float angle = r.rng.Range(-r.randomness, r.randomness);
    dir = (Quat::AngleAxis(angle, axis) * -r.direction).Normalized();
  }
  r.direction = dir;
  float amplitude = r.fadeOut ? 1.0f - static_cast<float>(r.move) / static_cast<float>(r.moves) : 1.0f;
  r.moveTo = Vec3::Scale(dir, r.strength) * amplitude;
}

void Tweens::ApplyShake(Record& r, float t) {
  auto* transform = static_cast<Transform*>(Object::Resolve(r.shaken));
  if (!transform) return;
  float progress = Evaluate(r.ease, t) * static_cast<float>(r.moves);
  while (r.move < r.moves && progress >= static_cast<float>(r.move)) NextShakeMove(r);
  Vec3 offset = Vec3::LerpUnclamped(r.moveFrom, r.moveTo, Clamp01(progress - static_cast<float>(r.move - 1)));
  if (t >= 1.0f) offset = Vec3::Zero();
  if (r.snapping) offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
  transform->SetLocalPosition(r.origin + offset);
}

void Tweens::Apply(Record& r, float t) {
  switch (r.kind) {
    case KIND_FLOAT: {
      float v = r.from + (r.to - r.from) * Evaluate(r.ease, t);
      r.set(r.access, &v);
      break;
    }
    case KIND_COLOUR: {
      float e = Evaluate(r.ease, t);
      Rgba c{r.colourFrom.r + (r.colourTo.r - r.colourFrom.r) * e, r.colourFrom.g + (r.colourTo.g - r.colourFrom.g) * e,
             r.colourFrom.b + (r.colourTo.b - r.colourFrom.b) * e, r.colourFrom.a + (r.colourTo.a - r.colourFrom.a) * e};
      r.set(r.access, &c);
      break;
    }
    case KIND_SHAKE: ApplyShake(r, t); break;
    default: break;
  }
}

bool Tweens::Advance(uint32_t index, float dt, float& leftover) {
  Record& r = At(index);
  if (r.kind == KIND_SEQUENCE) return AdvanceSequence(index, dt, leftover);
  if (!r.started) Begin(r);
  r.elapsed += dt;
  bool done = r.elapsed >= r.duration;
  leftover = done ? r.elapsed - r.duration : 0.0f;
  Apply(r, done ? 1.0f : r.elapsed / r.duration);
  return done;
}

bool Tweens::AdvanceSequence(uint32_t index, float dt, float& leftover) {
  float remaining = dt;
  while (true) {
    uint32_t step = At(index).currentStep;
    if (step == NONE) {
      leftover = remaining;
      return true;
    }
    float left = 0.0f;
    if (!Advance(step, remaining, left)) return false;
    Record& s = At(step);
    TweenCallback callback = std::move(s.onComplete);
    uint32_t next = s.nextStep;
    if (callback) callback();
    Record& seq = At(index);
    if (seq.state != State::Running) return false;  // the step's callback ended the sequence
    seq.currentStep = next;
    remaining = left;
  }
}

void Tweens::Finish(uint32_t index, bool callCallback) {
  Record& r = At(index);
  TweenCallback callback = std::move(r.onComplete);
  MarkDead(r);
  if (callCallback && callback) callback();
}

void Tweens::AfterRoutines() {
  const float dt = clock_ ? clock_->DeltaTime() : 0.0f;
  const float realDt = clock_ ? clock_->UnscaledDeltaTime() : 0.0f;
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    uint32_t index = active_[i];
    Record& r = At(index);
    if (r.state != State::Running) continue;
    if (!r.target.IsNull() && !Object::Resolve(r.target)) {
      MarkDead(r);
      continue;
    }
    float leftover = 0.0f;
    if (Advance(index, r.realTime ? realDt : dt, leftover) && At(index).state == State::Running) Finish(index, true);
  }
  std::size_t kept = 0;
  for (uint32_t index : active_) {
    State state = At(index).state;
    if (state == State::Running) {
      active_[kept++] = index;
    } else if (state == State::Dead && !At(index).owned) {
      Release(index);
    }
  }
  active_.resize(kept);
}

// --- Stopping --------------------------------------------------------------------------

void Tweens::CompleteRecord(uint32_t index, bool withCallbacks) {
  Record& r = At(index);
  if (r.kind == KIND_SEQUENCE) {
    for (uint32_t step = r.currentStep; step != NONE; step = At(step).nextStep) {
      Record& s = At(step);
      if (!s.started) Begin(s);
      Apply(s, 1.0f);
      TweenCallback callback = std::move(At(step).onComplete);
      if (withCallbacks && callback) callback();
      if (At(index).state != State::Running) return;
    }
  } else {
    if (!r.started) Begin(r);
    Apply(r, 1.0f);
  }
  if (At(index).state == State::Running) Finish(index, withCallbacks);
}

int Tweens::Kill(const Object& target) {
  int n = 0;
  for (uint32_t index : active_) {
    Record& r = At(index);
    if (r.state == State::Running && r.target == target.Handle()) {
      MarkDead(r);
      ++n;
    }
  }
  return n;
}

int Tweens::Complete(const Object& target, bool withCallbacks) {
  int n = 0;
  // Completion callbacks may start tweens; those are not completed by this call.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    uint32_t index = active_[i];
    if (At(index).state == State::Running && At(index).target == target.Handle()) {
      CompleteRecord(index, withCallbacks);
      ++n;
    }
  }
  return n;
}

void Tweens::KillAll() {
  for (uint32_t index : active_) {
    if (At(index).state == State::Running) MarkDead(At(index));
  }
}

std::size_t Tweens::ActiveCount() const {
  std::size_t n = 0;
  for (uint32_t index : active_) n += At(index).state == State::Running ? 1 : 0;
  return n;
}

}  // namespace engine
