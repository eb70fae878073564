/*
 * Builds three progression strings from the component's fields and sends them to the analytics
 * service with a status. The three GA_ operations differ only in status and log prefix and share
 * Report, which rewrites the strings at each event, so they show the values of that moment. For
 * each slot the type field picks the integer or the string value, and the matching overload writes
 * it behind the slot's alias. A slot without a usable value stays empty but keeps its place in the
 * event.
 */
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
  // The slots are filled before the service is looked up because the log line below prints them
  // even when there is no service to send them to.
  WriteUserProgression(progression1_, !P1ShowString(), progression1Alias, progression1Int, progression1String);
  WriteUserProgression(progression2_, !P2ShowString(), progression2Alias, progression2Int, progression2String);
  WriteUserProgression(progression3_, !P3ShowString(), progression3Alias, progression3Int, progression3String);
  if (auto* analytics = GetServices().Find<engine::Analytics>()) {
    analytics->AddProgressionEvent(status, progression1_, progression2_, progression3_);
  }
  if (engine::Log::Shows(engine::LogLevel::Info)) {
    engine::Log::Info(logPrefix + progression1_ + " " + progression2_ + " " + progression3_);
  }
}

void GameAnalyticsAdapter::WriteUserProgression(std::string& out, bool useInt, const std::string& alias,
                                                const std::optional<ValueRef<int>>& progressionInt,
                                                const std::optional<ValueRef<std::string>>& progressionString) {
  // Clearing first means that each early return further down leaves an empty slot, not the value
  // of the previous event.
  out.clear();
  // The slot's type decides alone: an Int slot with only its string value set gets the warning and
  // does not fall back to the string.
  if (useInt && progressionInt) {
    WriteUserProgressionString(out, alias, *progressionInt);
  } else if (!useInt && progressionString) {
    WriteUserProgressionString(out, alias, *progressionString);
  } else {
    // Only an absent value is reported; a value that is present but unassigned, or an empty
    // string, leaves the slot empty without a warning.
    engine::Log::Warning("GA Adapter: No progression value!");
  }
}

// As a double the sum may leave int's range without losing a digit.
void GameAnalyticsAdapter::WriteUserProgressionString(std::string& out, const std::string& alias,
                                                      const ValueRef<int>& progressionInt) {
  if (!progressionInt.IsAssigned()) return;
  // D3 pads to at least three digits: value 7 with offset 1 gives "008", and with the alias
  // "Level" the slot reads "Level_008", while 1234 keeps its four digits. The text goes into the
  // kept number_ string, whose storage serves the next slot and the next event.
  engine::FormatTextInto(number_, "{0:D3}", {static_cast<double>(progressionInt.GetValue()) + levelOffset});
  out += alias;
  out += '_';
  out += number_;
}

void GameAnalyticsAdapter::WriteUserProgressionString(std::string& out, const std::string& alias,
                                                      const ValueRef<std::string>& progressionString) {
  if (!progressionString.IsAssigned()) return;
  std::string value = progressionString.GetValue();
  // Tested before the alias is added, so an empty value gives an empty slot and not a bare
  // "Level_".
  if (value.empty()) return;
  out += alias;
  out += '_';
  out += value;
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
// The constant exists for its initialiser, which registers the enum's names during static
// initialisation; nothing reads its value, hence maybe_unused.
[[maybe_unused]] const bool varTypes =
    engine::RegisterEnum<VarType>("GAProgressionVarType", {{"Int", VarType::Int}, {"String", VarType::String}});
}  // namespace

ENGINE_REGISTER_AS(Verdane::GameAnalyticsAdapter, engine::Component, "GameAnalyticsAdapter")
