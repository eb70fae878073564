/*
 * Turns references into JSON and back: null for no object, otherwise a path string whose meaning
 * depends on whether the target is an asset or part of a scene.
 */
#include "engine/scene/ref_value_type.h"

#include "engine/types/json.h"

namespace engine {

ObjectHandle LoadRef(const Json& json, const TypeInfo& target, LoadContext& ctx) {
  if (json.is_null()) return {};
  if (!json.is_string()) {
    ctx.Error("expected a reference to " + target.name + " as a path string, or null" + FoundKind(json));
    return {};
  }
  const std::string& path = json.get_ref<const std::string&>();
  switch (target.kind) {
    case TypeKind::GameObject:
    case TypeKind::Component:
      return ctx.ResolveSceneObject(path, target);
    default:
      return ctx.ResolveAsset(path, target);
  }
}

void SaveRef(ObjectHandle handle, Json& out, SaveContext& ctx) {
  Object* object = Object::Resolve(handle);
  // A handle to a destroyed object resolves to nothing, so it is saved as null, just like an unset
  // one.
  if (!object) {
    out = nullptr;
  } else if (object->Type().kind == TypeKind::Asset) {
    out = ctx.AssetPath(handle);
  } else {
    out = ctx.SceneObjectPath(handle);
  }
}

}  // namespace engine
