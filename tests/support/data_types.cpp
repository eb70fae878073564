/*
 * Describes small test types to the engine's type system, so that data can fill their fields by
 * name. Each Reflect pairs a field name with a member, and the registrations at the end tie each
 * type to its base and its name in data.
 */
#include "support/data_types.h"

#include "engine/scene/type_builder.h"

namespace test {

void Timing::Reflect(engine::TypeBuilder<Timing>& type) {
  type.Field("hitTime", &Timing::hitTime).Field("multiplier", &Timing::multiplier);
}

void DataStyle::Reflect(engine::TypeBuilder<DataStyle>& type) {
  type.Field("color", &DataStyle::color).Field("timing", &DataStyle::timing).Field("models", &DataStyle::models);
}

void DataMover::Reflect(engine::TypeBuilder<DataMover>& type) {
  type.Field("speed", &DataMover::speed)
      .Field("laps", &DataMover::laps)
      .Field("fast", &DataMover::fast)
      .Field("label", &DataMover::label)
      .Field("offset", &DataMover::offset)
      .Field("mode", &DataMover::mode)
      .Field("target", &DataMover::target)
      .Field("peer", &DataMover::peer)
      .Field("style", &DataMover::style)
      .Field("model", &DataMover::model)
      .Field("items", &DataMover::items);
}

}  // namespace test

namespace {
// The variable exists only so that its initialiser registers the names at program start.
[[maybe_unused]] const bool modeNames =
    engine::RegisterEnum<test::Mode>("Mode", {{"Walk", test::Mode::Walk}, {"Run", test::Mode::Run}});
}

// A void base marks a plain value, neither asset nor component.
ENGINE_REGISTER_AS(test::Timing, void, "TestTiming")
ENGINE_REGISTER_AS(test::DataStyle, engine::Asset, "TestStyle")
ENGINE_REGISTER_AS(test::DataMover, engine::Component, "TestMover")
