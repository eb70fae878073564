// Data for the runner tests, written as the game's own files: an animation controller with
// the character's and enemies' parameters, fighting styles (one sharing a name with
// another), the character, enemy and door models they name, doors and roadside enemies of
// those styles, and track pieces.
#pragma once

#include <map>
#include <string>

namespace test {

inline std::string StyleField(const std::string& style) {
  return style.empty() ? "" : R"("fightingStyle": ")" + style + R"(", )";
}

// A style door: a trigger volume that rays can hit, a default look and a particle effect.
inline std::string DoorTemplate(const std::string& style) {
  return R"({"type": "Template", "root": {"name": "Door", "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 0.5], "center": [0, 1, 0]},
    {"type": "Door", )" + StyleField(style) + R"("defaultModel": "Default",
     "onFightingStyleChangeEvent": "channels/style-change"}],
    "children": [{"name": "Default"}, {"name": "Sparkle", "components": [{"type": "ParticleEffect"}]}]}})";
}

// The content's door: a trigger volume before a thin solid board that the forward ray hits;
// the character's trigger capsule meets both.
inline std::string GateTemplate(const std::string& style) {
  return R"({"type": "Template", "root": {"name": "Gate", "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [1.5, 3, 1.6], "center": [0, 1, -0.8]},
    {"type": "BoxCollider", "size": [1.5, 3, 0.1], "center": [0, 1, 0]},
    {"type": "Door", )" + StyleField(style) + R"("defaultModel": "Default",
     "onFightingStyleChangeEvent": "channels/style-change"}],
    "children": [{"name": "Default"}, {"name": "Sparkle", "components": [{"type": "ParticleEffect"}]}]}})";
}

// A roadside enemy whose model is built from its style before its first frame.
inline std::string EnemyTemplate(const std::string& style) {
  return R"({"type": "Template", "root": {"name": "Enemy", "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1], "center": [0, 1, 0]},
    {"type": "EnemyFight", )" + StyleField(style) + R"("defaultModel": "Default",
     "characterFightingStyle": "vars/character-style", "onEnemyFightEvent": "channels/enemy-fight"}],
    "children": [{"name": "Default"}]}})";
}

inline std::map<std::string, std::string> RunnerFiles() {
  return {
      {"anim/hero.json", R"({"type": "AnimatorController",
        "parameters": [
          {"name": "Speed", "type": "Float"}, {"name": "ActionSpeedMultiplier", "type": "Float", "defaultFloat": 1},
          {"name": "Masked", "type": "Bool"}, {"name": "LoseStat", "type": "Bool"},
          {"name": "Attack", "type": "Trigger"}, {"name": "Task", "type": "Trigger"},
          {"name": "Spin", "type": "Trigger"}, {"name": "Fall", "type": "Trigger"}],
        "states": [{"name": "Run"}]})"},
      // A character model: an animator at the root and an effects player with its effects.
      {"models/karate.json", R"({"type": "Template", "root": {"name": "KarateModel",
        "components": [{"type": "Animator", "controller": "anim/hero"},
          {"type": "EffectsPlayer", "attackHitEffect": "Hit", "taskHitEffect": "TaskHit",
           "transformationEffect": "Transform", "drinkCollectEffect": "Drink"}],
        "children": [{"name": "Hit", "components": [{"type": "ParticleEffect"}]},
          {"name": "TaskHit", "components": [{"type": "ParticleEffect"}]},
          {"name": "Transform", "components": [{"type": "ParticleEffect"}]},
          {"name": "Drink", "components": [{"type": "ParticleEffect"}]}]}})"},
      {"models/boxing.json", R"({"type": "Template", "root": {"name": "BoxingModel",
        "components": [{"type": "Animator", "controller": "anim/hero"},
          {"type": "EffectsPlayer", "attackHitEffect": "Hit", "taskHitEffect": "TaskHit",
           "transformationEffect": "Transform"}],
        "children": [{"name": "Hit", "components": [{"type": "ParticleEffect"}]},
          {"name": "TaskHit", "components": [{"type": "ParticleEffect"}]},
          {"name": "Transform", "components": [{"type": "ParticleEffect"}]}]}})"},
      // Enemy models: animated, with a ragdoll of two bodies.
      {"enemies/karate-a.json", R"({"type": "Template", "root": {"name": "KarateEnemyA",
        "components": [{"type": "Animator", "controller": "anim/hero"}, {"type": "Ragdoller"},
          {"type": "Rigidbody"}, {"type": "BoxCollider"}],
        "children": [{"name": "Arm", "position": [0.5, 1, 0],
          "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}]}})"},
      {"enemies/karate-b.json", R"({"type": "Template", "root": {"name": "KarateEnemyB",
        "components": [{"type": "Animator", "controller": "anim/hero"}]}})"},
      {"enemies/boxing.json", R"({"type": "Template", "root": {"name": "BoxingEnemy",
        "components": [{"type": "Animator", "controller": "anim/hero"}]}})"},
      {"doors/karate.json", R"({"type": "Template", "root": {"name": "KarateDoorLook"}})"},
      {"styles/karate.json", R"({"type": "FightingStyle",
        "characterData": {"template": "models/karate"},
        "doorData": {"template": "doors/karate"},
        "fightData": {"template": ["enemies/karate-a", "enemies/karate-b"], "hitTime": 0.6,
                      "animationSpeedMultiplier": 1.5, "isAnimationMasked": true},
        "taskData": {"hitTime": 0.3}})"},
      {"styles/boxing.json", R"({"type": "FightingStyle",
        "characterData": {"template": "models/boxing", "useTaskAnimationForScoreSequence": true},
        "fightData": {"template": ["enemies/boxing"], "hitTime": 0.2},
        "taskData": {"hitTime": 0.5, "animationSpeedMultiplier": 2, "isAnimationMasked": true}})"},
      // One ragdoll enemy model only, so nothing is left to chance.
      {"styles/judo.json", R"({"type": "FightingStyle",
        "characterData": {"template": "models/karate"},
        "fightData": {"template": ["enemies/karate-a"], "hitTime": 0.6, "animationSpeedMultiplier": 1.5}})"},
      // Another asset named like the first style: equal by name, yet not the same style.
      {"variants/karate.json", R"({"type": "FightingStyle", "fightData": {"hitTime": 0.1}})"},
      {"channels/style-change.json", R"({"type": "EventChannel<FightingStyle>"})"},
      {"channels/enemy-fight.json", R"({"type": "EventChannel<FightingStyle>"})"},
      {"vars/character-style.json", R"({"type": "SharedVariable<FightingStyle>"})"},
      {"doors/karate-door.json", DoorTemplate("styles/karate")},
      {"doors/boxing-door.json", DoorTemplate("styles/boxing")},
      {"doors/karate-gate.json", GateTemplate("styles/karate")},
      {"doors/boxing-gate.json", GateTemplate("styles/boxing")},
      {"enemies/karate-enemy.json", EnemyTemplate("styles/karate")},
      {"enemies/judo-enemy.json", EnemyTemplate("styles/judo")},
      {"enemies/plain-enemy.json", EnemyTemplate("")},
  };
}

// Track pieces: a straight, left and right turns (a quarter circle of radius 5), an end
// piece without a hook, a straight placed off its origin, a straight with a trigger volume,
// and a prop that is no piece.
inline std::map<std::string, std::string> PieceFiles() {
  return {
      {"pieces/straight.json", R"({"type": "Template", "root": {"name": "Straight",
        "components": [{"type": "TrackPiece", "endHook": "End"}],
        "children": [{"name": "End", "position": [0, 0, 10]}]}})"},
      {"pieces/left.json", R"({"type": "Template", "root": {"name": "LeftTurn",
        "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 1], "center": [0, 1, 0]},
          {"type": "TrackPiece", "endHook": "End", "isTurn": true, "curveCenter": -5, "turnAngle": 90}],
        "children": [{"name": "End", "position": [-5, 0, 5], "rotation": [0, -90, 0]}]}})"},
      {"pieces/right.json", R"({"type": "Template", "root": {"name": "RightTurn",
        "components": [{"type": "TrackPiece", "endHook": "End", "isTurn": true, "curveCenter": 5, "turnAngle": 90}],
        "children": [{"name": "End", "position": [5, 0, 5], "rotation": [0, 90, 0]}]}})"},
      {"pieces/end.json", R"({"type": "Template", "root": {"name": "End", "components": [{"type": "TrackPiece"}]}})"},
      {"pieces/raised.json", R"({"type": "Template", "root": {"name": "Raised", "position": [0, 0, 2],
        "components": [{"type": "TrackPiece", "endHook": "End"}], "children": [{"name": "End", "position": [0, 0, 4]}]}})"},
      {"pieces/gate.json", R"({"type": "Template", "root": {"name": "Gate",
        "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 1], "center": [0, 1, 0]},
          {"type": "TrackPiece", "endHook": "End"}], "children": [{"name": "End", "position": [0, 0, 10]}]}})"},
      {"props/rock.json", R"({"type": "Template", "root": {"name": "Rock"}})"},
  };
}

}  // namespace test
