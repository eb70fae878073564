// Tweens: values moved over time between a getter and a setter, sequences of such moves, and
// position shakes. The module advances every running tween once per frame in the frame's
// tween step (after routines), on the game clock unless a tween asks for real time.
//
//   Tweens& tweens = GetServices().Get<Tweens>();
//   tweens.To([this] { return image->color.a; }, [this](float a) { image->color.a = a; }, 1.0f, 0.5f)
//       .SetEase(Ease::Linear)
//       .SetTarget(*image)
//       .OnComplete([this] { fadeOver->Raise(); });
//
// A tween reads its start value when it first advances (for a sequence step: when the step
// begins, so it starts where the step before it ended). A tween started during the tween step
// (from a completion callback) first advances in the next frame. Tweens live in a pool of
// fixed-size records: once the pool has grown to the number of tweens in flight, starting one
// allocates nothing, and getters, setters and callbacks are kept inline (too large a capture
// is a compile error). A tween whose target object is destroyed is dropped without a call.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/inplace_function.h"
#include "engine/core/random.h"
#include "engine/core/rgba.h"
#include "engine/core/vec3.h"
#include "engine/frame/engine_module.h"
#include "engine/scene/object.h"
#include "engine/tween/ease.h"

namespace engine {

class GameClock;
class Tweens;
class Transform;

using TweenCallback = InplaceFunction<void(), 48>;

// A handle to a running tween or sequence; it reads as inactive once the tween has ended.
class Tween {
 public:
  Tween() = default;

  bool IsActive() const;
  Tween& SetEase(Ease ease);
  // Counts real time: not held by the time scale.
  Tween& SetRealTime(bool realTime = true);
  // The object the tween belongs to, for Kill and Complete by target.
  Tween& SetTarget(const Object& target);
  Tween& OnComplete(TweenCallback callback);
  // Stops where it is; no completion callback.
  void Kill();
  // Jumps to the end value and stops.
  void Complete(bool withCallbacks = true);

 protected:
  friend class Tweens;
  friend class Sequence;
  Tween(Tweens* tweens, uint32_t index, uint32_t generation)
      : tweens_(tweens), index_(index), generation_(generation) {}
  // The live record behind this handle, or nullptr (a Tweens::Core*; Tweens is not complete
  // here, so the type is deduced where it is defined).
  auto Record() const;

  Tweens* tweens_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

// Steps played one after the other; each begins in the frame the one before it ends, with
// the time left over. Steps follow the sequence's clock and may carry their own callbacks.
class Sequence : public Tween {
 public:
  Sequence() = default;
  // Takes a tween out of independent play and makes it the next step.
  Sequence& Append(Tween step);

 private:
  friend class Tweens;
  using Tween::Tween;
};

class Tweens final : public EngineModule {
 public:
  Tweens();
  ~Tweens() override;

  void Attach(Scene& scene) override;
  void AfterRoutines() override;

  // A float from its present value (read by `getter`) to `endValue` over `duration` seconds.
  template <class G, class S>
  Tween To(G getter, S setter, float endValue, float duration) {
    uint32_t index = StartAccess<float>(KIND_FLOAT, std::move(getter), std::move(setter), duration);
    C(index).to = endValue;
    return Tween(this, index, X(index).generation);
  }
  template <class G, class S>
  Tween ToColour(G getter, S setter, Rgba endValue, float duration) {
    uint32_t index = StartAccess<Rgba>(KIND_COLOUR, std::move(getter), std::move(setter), duration);
    X(index).colourTo = endValue;
    return Tween(this, index, X(index).generation);
  }
  // Shakes the transform's local position about where it is when the shake begins: `vibrato`
  // moves per second, each up to `strength` on its axis, each turned away from the one before
  // by up to `randomness` degrees; with `fadeOut` the moves shrink towards the end, with
  // `snapping` the offsets are whole units. It ends back where it began. The transform is
  // the shake's target.
  Tween ShakePosition(Transform& transform, float duration, Vec3 strength, int vibrato = 10, float randomness = 90.0f,
                      bool snapping = false, bool fadeOut = true);
  Sequence CreateSequence();

  // Stops every tween whose target is `target` where it is, without callbacks. Returns how many.
  int Kill(const Object& target);
  // Brings every tween of `target` to its end value and stops it; calls the completion
  // callbacks only when asked. Returns how many.
  int Complete(const Object& target, bool withCallbacks = false);

  // Running tweens and sequences (steps inside sequences not counted).
  std::size_t ActiveCount() const;
  // Records the pool holds, running or free: what starting a tween can use without growing.
  // Records never move, so a setter or callback may start tweens while the pool advances.
  std::size_t PoolSize() const { return chunks_.size() * CHUNK_SIZE; }

 private:
  friend class Tween;
  friend class Sequence;

  static constexpr uint32_t NONE = UINT32_MAX;
  static constexpr std::size_t CHUNK_SIZE = 1024;
  static constexpr std::size_t SETTER_CAPACITY = 8;
  static constexpr std::size_t ACCESS_CAPACITY = 32;

  static constexpr uint8_t KIND_FLOAT = 0;
  static constexpr uint8_t KIND_COLOUR = 1;
  static constexpr uint8_t KIND_SHAKE = 2;
  static constexpr uint8_t KIND_SEQUENCE = 3;

  enum class State : uint8_t { Free, Running, Step, Dead };

  static constexpr uint8_t FLAG_STARTED = 1;
  static constexpr uint8_t FLAG_REAL_TIME = 2;
  static constexpr uint8_t FLAG_HAS_TARGET = 4;

  // Writes the value at `value` through the setter kept at `setter`.
  using SetCall = void (*)(void* setter, const void* value);
  // Gives `call` a number, once for each type of setter (when its first tween starts); 0 is
  // no call. A record holds the number (2 bytes) where a pointer would take 8: that is what
  // makes it half a cache line.
  static uint16_t NumberSetCall(SetCall call);

  // What the advance of a running float tween reads and writes, and nothing more: a frame
  // streams these records (with the active list and the values written), so every byte here
  // is paid on every running tween every frame. The rest is in Extra.
  struct alignas(32) Core {
    // The setter itself when it fits (a captured pointer or handle), else a pointer to it in
    // Extra::access, so the call never needs to know which.
    alignas(8) unsigned char setter[SETTER_CAPACITY];
    float elapsed = 0.0f;
    float duration = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
    uint16_t set = 0;  // the setter's call, numbered by NumberSetCall
    uint8_t kind = KIND_FLOAT;
    Ease ease = DEFAULT_EASE;
    State state = State::Free;
    uint8_t flags = 0;
  };
  static_assert(sizeof(Core) == 32, "a tween's hot record grew: each byte is read for every tween every frame");

  // The rest of a tween, touched when it starts, ends, is looked up by handle, or is not a
  // plain float tween.
  struct Extra {
    uint32_t generation = 1;
    void (*get)(void* access, void* value) = nullptr;
    void (*destroyAccess)(void* setter, void* access) = nullptr;
    // The getter, and the setter when it does not fit in Core::setter.
    alignas(8) unsigned char access[ACCESS_CAPACITY];
    bool owned = false;  // a step of a sequence
    ObjectHandle target;
    TweenCallback onComplete;
    Rgba colourFrom;
    Rgba colourTo;
    // Sequences: the steps as a chain of records.
    uint32_t firstStep = NONE;
    uint32_t lastStep = NONE;
    uint32_t currentStep = NONE;
    uint32_t nextStep = NONE;
    // Shakes: the path is made one move at a time as the shake reaches it.
    ObjectHandle shaken;
    Vec3 origin;
    Vec3 strength;
    Vec3 moveFrom;
    Vec3 moveTo;
    Vec3 direction;
    float randomness = 0.0f;
    int moves = 1;
    int move = 0;
    bool snapping = false;
    bool fadeOut = true;
    Random rng;
  };

  struct Chunk {
    Core core[CHUNK_SIZE];
    Extra extra[CHUNK_SIZE];
  };

  // A new tween of a value of type V read by `getter` and written by `setter`.
  template <class V, class G, class S>
  uint32_t StartAccess(uint8_t kind, G&& getter, S&& setter, float duration) {
    using Get = std::decay_t<G>;
    using Set = std::decay_t<S>;
    static_assert(std::is_invocable_r_v<V, Get&>, "getter must return the value");
    static_assert(std::is_invocable_v<Set&, V>, "setter must take the value");
    constexpr bool trivial = std::is_trivially_destructible_v<Get> && std::is_trivially_destructible_v<Set>;
    uint32_t index = NewRecord(kind, duration);
    Core& c = C(index);
    Extra& x = X(index);
    if constexpr (sizeof(Set) <= SETTER_CAPACITY && alignof(Set) <= 8) {
      // The common setter (a captured pointer or handle): called from the record alone.
      static_assert(sizeof(Get) <= ACCESS_CAPACITY, "getter captures too much for a tween: capture less");
      static_assert(alignof(Get) <= 8, "getter over-aligned for a tween");
      ::new (static_cast<void*>(c.setter)) Set(std::forward<S>(setter));
      ::new (static_cast<void*>(x.access)) Get(std::forward<G>(getter));
      static const uint16_t call =
          NumberSetCall([](void* s, const void* value) { (*static_cast<Set*>(s))(*static_cast<const V*>(value)); });
      c.set = call;
      x.get = [](void* a, void* value) { *static_cast<V*>(value) = (*static_cast<Get*>(a))(); };
      if constexpr (!trivial) {
        x.destroyAccess = [](void* s, void* a) {
          static_cast<Set*>(s)->~Set();
          static_cast<Get*>(a)->~Get();
        };
      }
    } else {
      // Too large for the record: kept beside the getter, one more cache line for each call.
      struct Pair {
        Get get;
        Set set;
      };
      static_assert(sizeof(Pair) <= ACCESS_CAPACITY, "getter and setter capture too much for a tween: capture less");
      static_assert(alignof(Pair) <= 8, "getter and setter over-aligned for a tween");
      Pair* pair = ::new (static_cast<void*>(x.access)) Pair{std::forward<G>(getter), std::forward<S>(setter)};
      ::new (static_cast<void*>(c.setter)) Set*(&pair->set);
      static const uint16_t call =
          NumberSetCall([](void* s, const void* value) { (**static_cast<Set**>(s))(*static_cast<const V*>(value)); });
      c.set = call;
      x.get = [](void* a, void* value) { *static_cast<V*>(value) = static_cast<Pair*>(a)->get(); };
      if constexpr (!trivial) x.destroyAccess = [](void*, void* a) { static_cast<Pair*>(a)->~Pair(); };
    }
    return index;
  }

  Core& C(uint32_t index) { return chunks_[index / CHUNK_SIZE]->core[index % CHUNK_SIZE]; }
  const Core& C(uint32_t index) const { return chunks_[index / CHUNK_SIZE]->core[index % CHUNK_SIZE]; }
  Extra& X(uint32_t index) { return chunks_[index / CHUNK_SIZE]->extra[index % CHUNK_SIZE]; }
  const Extra& X(uint32_t index) const { return chunks_[index / CHUNK_SIZE]->extra[index % CHUNK_SIZE]; }
  // The live record behind a handle, or nullptr.
  Core* Live(uint32_t index, uint32_t generation);
  bool IsRunning(uint32_t index) const { return C(index).state == State::Running; }
  // Whether the record is a running top-level tween that belongs to `target`.
  bool RunsFor(uint32_t index, ObjectHandle target) const {
    return IsRunning(index) && (C(index).flags & FLAG_HAS_TARGET) && X(index).target == target;
  }
  uint32_t NewRecord(uint8_t kind, float duration);
  void Grow();

  // Advances a running tween or step by `dt`; true when it reached its end, with the time
  // left over in `leftover`.
  bool Advance(uint32_t index, float dt, float& leftover);
  bool AdvanceSequence(uint32_t index, float dt, float& leftover);
  void Begin(uint32_t index);
  void Apply(uint32_t index, float t);
  void ApplyShake(uint32_t index, float t);
  static void NextShakeMove(Extra& x);
  // Ends a top-level tween: marks it dead and then (optionally) calls its callback.
  void Finish(uint32_t index, bool callCallback);
  void MarkDead(uint32_t index);
  void CompleteRecord(uint32_t index, bool withCallbacks);
  void Release(uint32_t index);
  void AppendStep(uint32_t sequence, uint32_t step);

  const GameClock* clock_ = nullptr;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;  // top-level tweens and sequences, in start order
  bool compact_ = false;          // some entry of active_ ended or became a step
  Random rng_;
};

}  // namespace engine
