#include "game/utility/better_coroutine.h"

#include "engine/time/game_clock.h"

namespace Verdane::Utility {

BetterCoroutine::BetterCoroutine(engine::Component& behaviour, float delay, float step, Callback startCallback,
                                 ActionCallback actionCallback, Callback endCallback)
    : _behaviour(behaviour),
      _delay(delay),
      _step(step),
      _startCallback(std::move(startCallback)),
      _actionCallback(std::move(actionCallback)),
      _endCallback(std::move(endCallback)) {}

BetterCoroutine::~BetterCoroutine() { Stop(); }

std::unique_ptr<BetterCoroutine> BetterCoroutine::CreateCoroutine(engine::Component& behaviour, float delay,
                                                                   float step, Callback startCallback,
                                                                   ActionCallback actionCallback,
                                                                   Callback endCallback) {
  auto run = std::make_unique<BetterCoroutine>(behaviour, delay, step, std::move(startCallback),
                                               std::move(actionCallback), std::move(endCallback));
  run->Start();
  return run;
}

std::unique_ptr<BetterCoroutine> BetterCoroutine::CreateCoroutine(engine::Component& behaviour, float delay,
                                                                   Callback callback) {
  return CreateCoroutine(behaviour, delay, 0.0f, nullptr, nullptr, std::move(callback));
}

void BetterCoroutine::Start() {
  engine::Component* host = _behaviour.Get();
  if (!host) return;
  _routine = host->StartRoutine(Execute());
}

void BetterCoroutine::Stop() {
  // A destroyed host has ended its routines already.
  if (engine::Component* host = _behaviour.Get()) host->StopRoutine(_routine);
}

void BetterCoroutine::UpdateTiming(float delay, float step) {
  _delay = delay;
  _step = step;
}

engine::Routine BetterCoroutine::Execute() {
  _running = true;
  _time = 0.0f;
  if (_startCallback) _startCallback();
  // The mode is chosen once: a step changed to 0 later keeps the step comparison.
  const bool stepMode = _step > 0.0f;
  float stepCounter = 0.0f;
  while (_time <= _delay) {
    co_await engine::NextFrame();
    // Only a live host resumes its routines, so the host is there.
    const float delta = _behaviour->Time().DeltaTime();
    _time += delta;
    if (!stepMode) {
      if (_actionCallback) _actionCallback(_time);
      continue;
    }
    stepCounter += delta;
    if (stepCounter >= _step) {
      // The overshoot is dropped, so calls come every whole number of frames past the step.
      stepCounter = 0.0f;
      if (_actionCallback) _actionCallback(_time);
    }
  }
  if (_actionCallback) _actionCallback(_delay);
  if (_endCallback) _endCallback();
  _running = false;
}

}  // namespace Verdane::Utility
