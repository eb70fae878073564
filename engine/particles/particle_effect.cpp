/*
 * Emits particles from timed bursts and a steady rate, and simulates them until they die. Play
 * starts a cycle; Update emits what fell due in the frame, then moves, colours and removes
 * particles. emitting_ means a cycle is running, while playing_ also covers the wait for the last
 * particles, unless Stop clears both.
 */
#include "engine/particles/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math_util.h"
#include "engine/core/portable_math.h"
#include "engine/render/render_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/services.h"
#include "engine/scene/type_builder.h"
#include "engine/time/game_clock.h"

namespace engine {

namespace {

constexpr float GRAVITY = 9.81f;

// A direction spread evenly over the sphere.
Vec3 RandomDirection(Random& random) {
  // Slices of equal height on a sphere have equal area, so an even z and an even angle give an
  // even spread.
  float z = random.Range(-1.0f, 1.0f);
  float angle = random.Range(0.0f, 2.0f * PI);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * Cos(angle), r * Sin(angle), z};
}

}  // namespace

// This effect, and with its children the effects below it on active objects.
template <class F>
void ParticleEffect::ForEach(bool withChildren, F f) {
  // This effect goes first and is skipped in the walk, so it is not handled twice.
  f(*this);
  if (!withChildren) return;
  GetGameObject().ForEachComponentInChildren<ParticleEffect>([this, &f](ParticleEffect& effect) {
    if (&effect != this) f(effect);
  });
}

void ParticleEffect::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleEffect& e) {
    // An effect whose emission is over but whose particles still live does start again, and keeps
    // those particles.
    if (e.playing_ && e.emitting_) return;
    e.playing_ = true;
    e.rateCarry_ = 0.0f;
    e.StartCycle();
  });
}

void ParticleEffect::Stop(bool withChildren) {
  ForEach(withChildren, [](ParticleEffect& e) {
    // Update does not check playing_ before moving particles, so the live ones carry on.
    e.playing_ = false;
    e.emitting_ = false;
  });
}

void ParticleEffect::Clear(bool withChildren) {
  // Clearing keeps the vector's capacity, so emitting afterwards needs no new allocation.
  ForEach(withChildren, [](ParticleEffect& e) { e.particles_.clear(); });
}

bool ParticleEffect::IsPlaying(bool withChildren) const {
  if (playing_ || !withChildren) return playing_;
  bool any = false;
  GetGameObject().ForEachComponentInChildren<ParticleEffect>(
      [&any](const ParticleEffect& effect) { any = any || effect.playing_; });
  return any;
}

void ParticleEffect::StartCycle() {
  emitting_ = true;
  time_ = 0.0f;
  // Bursts at the very start come out with the Play, in the frame it is called.
  for (const ParticleBurst& b : bursts) {
    // EmitDue leaves out the start of its range, so these bursts are not emitted a second time.
    if (b.time <= 0.0f) Emit(b.count);
  }
}

void ParticleEffect::Emit(int count) {
  // The buffer takes its whole size once, so cycles never grow it.
  if (particles_.capacity() < static_cast<std::size_t>(std::max(maxParticles, 0))) particles_.reserve(maxParticles);
  const Vec3 origin = GetTransform().Position();
  // Particles beyond maxParticles are dropped, not postponed.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Vec3 direction = RandomDirection(random_);
    Particle p;
    // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a draw of
    // 0.125 lands at half the radius.
    p.position = origin + direction * (shapeRadius * Cbrt(random_.Value()));
    p.velocity = direction * startSpeed;
    p.color = startColor;
    p.size = startSize;
    p.lifetime = startLifetime;
    particles_.push_back(p);
  }
}

void ParticleEffect::EmitDue(float from, float to) {
  for (const ParticleBurst& b : bursts) {
    // The range excludes its start and includes its end, so a burst on a frame boundary comes out
    // once.
    if (b.time > from && b.time <= to) Emit(b.count);
  }
  // The fraction is carried over: at 10 per second, a step of 0.25 s gives 2.5, emits 2 and keeps
  // 0.5; the next reaches 3 and emits 3.
  rateCarry_ += emissionRate * (to - from);
  int whole = static_cast<int>(rateCarry_);
  rateCarry_ -= static_cast<float>(whole);
  Emit(whole);
}

void ParticleEffect::AppendParticles(std::vector<DrawnParticle>& out) const {
  for (const Particle& p : particles_) out.push_back({p.position, p.color, p.size});
}

void ParticleEffect::ReserveParticles() { particles_.reserve(std::max(maxParticles, 0)); }

void ParticleEffect::Awake() { ReserveParticles(); }

void ParticleEffect::OnEnable() {
  // Without a render system the effect still simulates.
  if (auto* render = GetServices().Find<RenderSystem>()) render->AddParticleSource(*this);
  // Children are left out here; each follows its own playOnAwake when enabled.
  if (playOnAwake) Play(false);
}

void ParticleEffect::OnDisable() {
  if (auto* render = GetServices().Find<RenderSystem>()) render->RemoveParticleSource(*this);
}

void ParticleEffect::Update() {
  const float dt = Time().DeltaTime();
  if (emitting_) {
    float end = time_ + dt;
    // A long frame may cross several cycles. With duration 1, time_ 0.75 and dt 0.5, it emits up
    // to 1, restarts, then emits from 0 to 0.25.
    while (emitting_ && end >= duration) {
      EmitDue(time_, duration);
      // A duration of zero would never shorten end, so it stops emission even when looping.
      if (!looping || duration <= 0.0f) {
        emitting_ = false;
        break;
      }
      end -= duration;
      StartCycle();
    }
    if (emitting_) {
      EmitDue(time_, end);
      time_ = end;
    }
  }
  const Vec3 fall{0.0f, -GRAVITY * gravityModifier * dt, 0.0f};
  // Particles emitted just above also move and age by the whole dt.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += fall;
    p.position += p.velocity * dt;
    // The check avoids dividing by a zero lifetime; such a particle is erased below.
    p.color = Rgba::Lerp(startColor, endColor, p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleBurst::Reflect(TypeBuilder<ParticleBurst>& type) {
  type.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

void ParticleEffect::Reflect(TypeBuilder<ParticleEffect>& type) {
  type.Field("duration", &ParticleEffect::duration)
      .Field("looping", &ParticleEffect::looping)
      .Field("playOnAwake", &ParticleEffect::playOnAwake)
      .Field("startLifetime", &ParticleEffect::startLifetime)
      .Field("startSpeed", &ParticleEffect::startSpeed)
      .Field("startSize", &ParticleEffect::startSize)
      .Field("startColor", &ParticleEffect::startColor)
      .Field("endColor", &ParticleEffect::endColor)
      .Field("gravityModifier", &ParticleEffect::gravityModifier)
      .Field("emissionRate", &ParticleEffect::emissionRate)
      .Field("bursts", &ParticleEffect::bursts)
      .Field("maxParticles", &ParticleEffect::maxParticles)
      .Field("shapeRadius", &ParticleEffect::shapeRadius)
      .Operation("Play", Overload<>(&ParticleEffect::Play))
      .Operation("Stop", Overload<>(&ParticleEffect::Stop))
      .Operation("Clear", Overload<>(&ParticleEffect::Clear));
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::ParticleBurst, void, "ParticleBurst")
ENGINE_REGISTER_AS(engine::ParticleEffect, engine::Component, "ParticleEffect")
