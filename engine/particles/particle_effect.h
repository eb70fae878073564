// ParticleEffect: simple particles (position, velocity, colour, size, life) emitted in bursts
// and at a steady rate over a play cycle, simulated on the game clock in world space, so a
// renderer only has to draw Particles(); while enabled it is one of the render system's
// particle sources. Play, Stop and Clear reach the effects on the children too unless told
// otherwise.
#pragma once

#include <span>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/rgba.h"
#include "engine/core/vec3.h"
#include "engine/render/particle_draw_source.h"
#include "engine/scene/component.h"

namespace engine {

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 10;

  bool operator==(const ParticleBurst&) const = default;
  static void Reflect(TypeBuilder<ParticleBurst>& type);
};

struct Particle {
  Vec3 position;
  Vec3 velocity;
  Rgba color;
  float size = 0.0f;
  float age = 0.0f;
  float lifetime = 0.0f;
};

class ParticleEffect final : public Component, public ParticleDrawSource {
 public:
  float duration = 1.0f;  // length of one play cycle
  bool looping = false;
  bool playOnAwake = false;  // played when enabled; effects here mostly wait for a Play
  float startLifetime = 1.0f;
  float startSpeed = 2.0f;  // outwards, in a random direction
  float startSize = 0.1f;
  Rgba startColor = Rgba::White();
  Rgba endColor = Rgba::White().WithAlpha(0.0f);  // reached at the end of each particle's life
  float gravityModifier = 0.0f;  // share of a downward 9.81 units per second squared
  float emissionRate = 0.0f;     // particles per second while the cycle runs
  std::vector<ParticleBurst> bursts{ParticleBurst{}};
  int maxParticles = 100;
  float shapeRadius = 0.0f;  // particles start inside a ball of this radius

  void Play() { Play(true); }
  void Play(bool withChildren);
  // Emission ends; the live particles play out.
  void Stop() { Stop(true); }
  void Stop(bool withChildren);
  // The live particles vanish; a playing effect goes on emitting.
  void Clear() { Clear(true); }
  void Clear(bool withChildren);
  // From Play until Stop, or until a cycle that does not loop is over and its last particle
  // has died.
  bool IsPlaying(bool withChildren = true) const;
  bool IsEmitting() const { return emitting_; }
  // Emits at once, playing or not.
  void Emit(int count);

  std::span<const Particle> Particles() const { return particles_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }

  void AppendParticles(std::vector<DrawnParticle>& out) const override;
  // Room for maxParticles, which Awake takes otherwise: an effect made hidden ahead of its
  // use (a model prepared for a later door) then wakes without the heap.
  void ReserveParticles();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Reflect(TypeBuilder<ParticleEffect>& type);

 private:
  template <class F>
  void ForEach(bool withChildren, F f);
  void StartCycle();
  void EmitDue(float from, float to);

  std::vector<Particle> particles_;
  // Its own draws, so effects never change the game's random sequence.
  Random random_;
  float time_ = 0.0f;
  float rateCarry_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace engine
