#include "game/shared/value_ref_type.h"

#include "engine/types/json.h"

ValueRefLink LoadValueRefLink(const engine::Json& json, const engine::TypeInfo& variableType,
                              const engine::TypeInfo& constantType, const engine::ValueType& inlineType,
                              void* inlineValue, engine::LoadContext& ctx) {
  // An object with one "variable" or "constant" key is a reference; an inline value of a
  // record type is also an object, but never with only such a key.
  if (!json.is_object() || json.size() != 1 || !(json.contains("variable") || json.contains("constant"))) {
    inlineType.Load(json, inlineValue, ctx);
    return {};
  }
  const bool variable = json.contains("variable");
  const char* key = variable ? "variable" : "constant";
  const ValueRefLink::Kind kind = variable ? ValueRefLink::Kind::Variable : ValueRefLink::Kind::Constant;
  engine::PathScope scope(ctx, key);
  const engine::Json& path = json[key];
  // Set to read an asset that is not given: reads as the default, reports unassigned.
  if (path.is_null()) return {kind, {}};
  if (!path.is_string()) {
    ctx.Error("expected an asset path string");
    return {ValueRefLink::Kind::Invalid, {}};
  }
  return {kind, ctx.ResolveAsset(path.get<std::string>(), variable ? variableType : constantType)};
}

void SaveValueRefLink(ValueRefLink::Kind kind, engine::ObjectHandle asset, engine::Json& out,
                      engine::SaveContext& ctx) {
  out = engine::Json::object();
  out[kind == ValueRefLink::Kind::Variable ? "variable" : "constant"] = ctx.AssetPath(asset);
}
