/*
 * Turns the references in a data file into object handles while loading, and handles back into
 * paths while saving. Loading looks assets up in the database and scene objects below the template
 * root; a failure is recorded with the current JSON path and gives an empty handle, so reading can
 * go on and collect further errors. Saving reports nothing and writes null for what it cannot
 * express.
 */
#include "engine/data/file_context.h"

#include "engine/data/asset_database.h"
#include "engine/data/object_paths.h"
#include "engine/scene/asset.h"
#include "engine/scene/game_object.h"
#include "engine/types/json.h"
#include "engine/types/type_info.h"
#include "engine/types/type_registry.h"

namespace engine {

void FileLoadContext::Error(std::string message) { errors_.push_back({file_, JsonPath(), std::move(message)}); }

// Fails in two ways with different messages: no asset at the path, with the nearest one suggested,
// or an asset whose type is not the expected one or derived from it.
ObjectHandle FileLoadContext::ResolveAsset(std::string_view path, const TypeInfo& expected) {
  Asset* asset = db_.Find(path);
  if (!asset) {
    std::string nearest = db_.NearestPath(path, expected);
    Error("no asset \"" + std::string(path) + "\"" + DidYouMean(nearest) +
          " (expected a " + expected.name + ")");
    return {};
  }
  if (!asset->Type().IsA(expected)) {
    std::string quoted = "\"";  // not "\"" + ...: GCC 12 warns falsely (-Wrestrict) on that form
    quoted.append(path).append("\"");
    Error(quoted + " is a " + asset->Type().name + ", expected a " + expected.name);
    return {};
  }
  return asset->Handle();
}

// Without a base the search starts at the root given to SetRoot; with neither, as in a plain
// asset, the path has no meaning and is an error.
Transform* FileLoadContext::FindObject(std::string_view path, const Transform* base) {
  if (!base) base = root_;
  if (!base) {
    Error("an object path (\"" + std::string(path) + "\") can only be used inside a template");
    return nullptr;
  }
  Transform* found = path == "." ? const_cast<Transform*>(base) : base->Find(path);
  if (!found) {
    std::string nearest = NearestPath(*base, path);
    Error("no object \"" + std::string(path) + "\" in this template" +
          DidYouMean(nearest));
  }
  return found;
}

ObjectHandle FileLoadContext::ResolveSceneObject(std::string_view path, const TypeInfo& expected) {
  Transform* found = FindObject(path);
  if (!found) return {};
  GameObject& object = found->GetGameObject();
  // A field that accepts a GameObject or any Object gets the object itself; for other types the
  // path names the object, and the component is looked up on it.
  if (expected.kind == TypeKind::GameObject || expected.kind == TypeKind::Object) return object.Handle();
  Component* component = object.GetComponent(expected);
  if (!component) {
    Error("object \"" + std::string(path) + "\" has no " + expected.name + " component");
    return {};
  }
  return component->Handle();
}

Json FileSaveContext::AssetPath(ObjectHandle handle) {
  auto* asset = dynamic_cast<Asset*>(Object::Resolve(handle));
  // An asset without a path has nothing a file could refer to, so it is written as null, like a
  // handle that no longer resolves.
  if (!asset || asset->Path().empty()) return nullptr;
  return asset->Path();
}

Json FileSaveContext::SceneObjectPath(ObjectHandle handle) {
  Object* object = Object::Resolve(handle);
  const Transform* t = nullptr;
  // A component is written as the path of its object; its type is not stored, because
  // ResolveSceneObject finds it again from the field's type.
  if (auto* go = dynamic_cast<GameObject*>(object)) t = &go->GetTransform();
  if (auto* c = dynamic_cast<Component*>(object)) t = &c->GetTransform();
  if (!t) return nullptr;
  if (root_ && (t == root_ || IsBelow(*root_, *t))) return PathBelow(*root_, *t);
  // Index and generation keep two different outside objects apart, also when one reuses the
  // other's slot: index 5, generation 2 ends in "outside:5:2".
  if (markOutside_) return "\x01outside:" + std::to_string(t->Handle().index) + ":" + std::to_string(t->Handle().generation);
  return nullptr;
}

}  // namespace engine
