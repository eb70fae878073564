// BetterCoroutine: one timed run on a host component, for code that wants something done over
// a number of seconds, or after them, without writing its own routine. It calls a start
// callback at once, a progress callback with the elapsed game time every frame or every
// `step` seconds, the progress callback once more with the exact duration, then an end
// callback.
#pragma once

#include <functional>
#include <memory>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Verdane::Utility {

class BetterCoroutine {
 public:
  using Callback = std::function<void()>;
  using ActionCallback = std::function<void(float)>;

  // Does not start anything.
  BetterCoroutine(engine::Component& behaviour, float delay, float step, Callback startCallback,
                  ActionCallback actionCallback, Callback endCallback);
  // The run ends with its object (without its end callback), so its routine never reaches a
  // destroyed object. The object must not be destroyed from inside its own callbacks.
  ~BetterCoroutine();
  BetterCoroutine(const BetterCoroutine&) = delete;
  BetterCoroutine& operator=(const BetterCoroutine&) = delete;

  // Constructs and starts a run; the run lasts as long as the returned object.
  [[nodiscard]] static std::unique_ptr<BetterCoroutine> CreateCoroutine(engine::Component& behaviour, float delay,
                                                                        float step, Callback startCallback,
                                                                        ActionCallback actionCallback,
                                                                        Callback endCallback);
  // A plain delayed call: `callback` once the elapsed time has passed `delay`.
  [[nodiscard]] static std::unique_ptr<BetterCoroutine> CreateCoroutine(engine::Component& behaviour, float delay,
                                                                        Callback callback);

  // The first step runs inside this call: the start callback, and for a negative duration
  // the whole run. A host already destroyed runs nothing.
  void Start();
  // Ends the most recently started run without further callbacks; IsRunning stays true.
  void Stop();
  // A run in progress reads both afresh at its next check.
  void UpdateTiming(float delay, float step);
  void SetStartCallback(Callback callback) { _startCallback = std::move(callback); }
  void SetActionCallback(ActionCallback callback) { _actionCallback = std::move(callback); }
  void SetEndCallback(Callback callback) { _endCallback = std::move(callback); }

  float Duration() const { return _delay; }
  bool IsRunning() const { return _running; }

 private:
  engine::Routine Execute();

  engine::RoutineHandle _routine;
  bool _running = false;
  engine::Ref<engine::Component> _behaviour;
  float _delay;
  float _time = 0.0f;
  float _step;
  Callback _startCallback;
  ActionCallback _actionCallback;
  Callback _endCallback;
};

}  // namespace Verdane::Utility
