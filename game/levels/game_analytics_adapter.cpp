#include "game/levels/game_analytics_adapter.h"

#include "engine/core/log.h"
#include "engine/platform/analytics.h"
#include "engine/scene/services.h"
#include "engine/scene/type_builder.h"
#include "engine/types/optional_value_type.h"
#include "engine/ui/text_format.h"
#include "game/shared/value_ref_type.h"

namespace Verdane {

void GameAnalyticsAdapter::Start() {
  if (auto* analytics = GetServices().Find<engine::Analytics>()) analytics->Initialize();
}

void GameAnalyticsAdapter::GA_LevelStart() { Report(engine::ProgressionStatus::Start, "GA Start: "); }
void GameAnalyticsAdapter::GA_LevelFail() { Report(engine::ProgressionStatus::Fail, "GA Fail: "); }
void GameAnalyticsAdapter::GA_LevelComplete() { Report(engine::ProgressionStatus::Complete, "GA Complete: "); }

void GameAnalyticsAdapter::Report(engine::ProgressionStatus status, const char* logPrefix) {
  std::string s1 = GetUserProgression1();
  std::string s2 = GetUserProgression2();
  std::string s3 = GetUserProgression3();
  if (auto* analytics = GetServices().Find<engine::Analytics>()) analytics->AddProgressionEvent(status, s1, s2, s3);
  if (engine::Log::Shows(engine::LogLevel::Info)) engine::Log::Info(logPrefix + s1 + " " + s2 + " " + s3);
}

std::string GameAnalyticsAdapter::GetUserProgression1() {
  return GetUserProgression(!P1ShowString(), progression1Alias, progression1Int, progression1String);
}
std::string GameAnalyticsAdapter::GetUserProgression2() {
  return GetUserProgression(!P2ShowString(), progression2Alias, progression2Int, progression2String);
}
std::string GameAnalyticsAdapter::GetUserProgression3() {
  return GetUserProgression(!P3ShowString(), progression3Alias, progression3Int, progression3String);
}

std::string GameAnalyticsAdapter::GetUserProgression(bool useInt, const std::string& alias,
                                                     const std::optional<ValueRef<int>>& progressionInt,
                                                     const std::optional<ValueRef<std::string>>& progressionString) {
  if (useInt && progressionInt) return GetUserProgressionString(alias, *progressionInt);
  if (!useInt && progressionString) return GetUserProgressionString(alias, *progressionString);
  engine::Log::Warning("GA Adapter: No progression value!");
  return {};
}

std::string GameAnalyticsAdapter::GetUserProgressionString(const std::string& alias, const ValueRef<int>& progressionInt) {
  if (!progressionInt.IsAssigned()) return {};
  return alias + "_" + FormatInt(progressionInt.GetValue());
}

std::string GameAnalyticsAdapter::GetUserProgressionString(const std::string& alias,
                                                           const ValueRef<std::string>& progressionString) {
  if (!progressionString.IsAssigned()) return {};
  std::string value = progressionString.GetValue();
  if (value.empty()) return {};
  return alias + "_" + value;
}

// As a double the sum may leave int's range without losing a digit.
std::string GameAnalyticsAdapter::FormatInt(int intVariable) const {
  return engine::FormatText("{0:D3}", {static_cast<double>(intVariable) + levelOffset});
}

void GameAnalyticsAdapter::Reflect(engine::TypeBuilder<GameAnalyticsAdapter>& type) {
  type.Field("progression1_Type", &GameAnalyticsAdapter::progression1_Type)
      .Field("progression1String", &GameAnalyticsAdapter::progression1String)
      .Field("progression1Int", &GameAnalyticsAdapter::progression1Int)
      .Field("progression2_Type", &GameAnalyticsAdapter::progression2_Type)
      .Field("progression2String", &GameAnalyticsAdapter::progression2String)
      .Field("progression2Int", &GameAnalyticsAdapter::progression2Int)
      .Field("progression3_Type", &GameAnalyticsAdapter::progression3_Type)
      .Field("progression3String", &GameAnalyticsAdapter::progression3String)
      .Field("progression3Int", &GameAnalyticsAdapter::progression3Int)
      .Field("progression1Alias", &GameAnalyticsAdapter::progression1Alias)
      .Field("progression2Alias", &GameAnalyticsAdapter::progression2Alias)
      .Field("progression3Alias", &GameAnalyticsAdapter::progression3Alias)
      .Field("levelOffset", &GameAnalyticsAdapter::levelOffset)
      .Operation("GA_LevelStart", &GameAnalyticsAdapter::GA_LevelStart)
      .Operation("GA_LevelFail", &GameAnalyticsAdapter::GA_LevelFail)
      .Operation("GA_LevelComplete", &GameAnalyticsAdapter::GA_LevelComplete);
}

}  // namespace Verdane

namespace {
using VarType = Verdane::GameAnalyticsAdapter::GAProgressionVarType;
[[maybe_unused]] const bool varTypes =
    engine::RegisterEnum<VarType>("GAProgressionVarType", {{"Int", VarType::Int}, {"String", VarType::String}});
}  // namespace

ENGINE_REGISTER_AS(Verdane::GameAnalyticsAdapter, engine::Component, "GameAnalyticsAdapter")
