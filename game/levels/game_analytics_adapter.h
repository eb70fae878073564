// GameAnalyticsAdapter: reports the player's progress to the analytics service. Up to three
// designer-chosen values (the player's level number, say) become progression strings of
// the form alias + "_" + value, sent with a start, fail or complete event.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "game/shared/value_ref.h"

namespace engine {
enum class ProgressionStatus;
}

namespace Verdane {

class GameAnalyticsAdapter : public engine::Component {
 public:
  enum class GAProgressionVarType { Int = 0, String = 1 };

  GAProgressionVarType progression1_Type = GAProgressionVarType::Int;
  std::optional<ValueRef<std::string>> progression1String;
  std::optional<ValueRef<int>> progression1Int;
  GAProgressionVarType progression2_Type = GAProgressionVarType::Int;
  std::optional<ValueRef<std::string>> progression2String;
  std::optional<ValueRef<int>> progression2Int;
  GAProgressionVarType progression3_Type = GAProgressionVarType::Int;
  std::optional<ValueRef<std::string>> progression3String;
  std::optional<ValueRef<int>> progression3Int;
  std::string progression1Alias;
  std::string progression2Alias;
  std::string progression3Alias;
  int levelOffset = 0;

  bool P1ShowString() const { return progression1_Type == GAProgressionVarType::String; }
  bool P2ShowString() const { return progression2_Type == GAProgressionVarType::String; }
  bool P3ShowString() const { return progression3_Type == GAProgressionVarType::String; }
  bool P1ShowInt() const { return !P1ShowString(); }
  bool P2ShowInt() const { return !P2ShowString(); }
  bool P3ShowInt() const { return !P3ShowString(); }

  void Start() override;
  void GA_LevelStart();
  void GA_LevelFail();
  void GA_LevelComplete();

  static void Reflect(engine::TypeBuilder<GameAnalyticsAdapter>& type);

 private:
  void Report(engine::ProgressionStatus status, const char* logPrefix);
  // Each writes its slot's string over `out`, in the storage it already has: an event in
  // the middle of play makes no new strings.
  void WriteUserProgression(std::string& out, bool useInt, const std::string& alias,
                            const std::optional<ValueRef<int>>& progressionInt,
                            const std::optional<ValueRef<std::string>>& progressionString);
  void WriteUserProgressionString(std::string& out, const std::string& alias, const ValueRef<int>& progressionInt);
  void WriteUserProgressionString(std::string& out, const std::string& alias,
                                  const ValueRef<std::string>& progressionString);

  std::string progression1_;
  std::string progression2_;
  std::string progression3_;
  std::string number_;
};

}  // namespace Verdane
