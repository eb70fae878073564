/*
 * Walks a tree of game objects recursively and returns it as JSON. Root must be the way in,
 * because it sets fileRoot_, which the contexts that write component fields depend on. Each object
 * then becomes a plain node with its full content, or an instance node holding differences from a
 * prototype tree. For an instance, DiffComponents compares the two root objects and Diff goes down
 * through their children, both filling the same JSON arrays. Children found only in the instance
 * go back through Node, so an instance nested there is compared with its own template.
 */
#include "engine/data/template_writer.h"

#include <map>
#include <vector>

#include "engine/data/file_context.h"
#include "engine/data/object_fields.h"
#include "engine/data/object_paths.h"
#include "engine/data/template.h"
#include "engine/scene/game_object.h"
#include "engine/types/json.h"
#include "engine/types/type_info.h"

namespace engine {

namespace {

Json VecJson(Vec3 v) { return Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)}); }

// Writes name-independent object properties that differ from `reference` (or from a new
// object's when there is none).
void PlacementAndFlags(const GameObject& object, const GameObject* reference, Json& out) {
  // A value is left out when it equals the reference's, not when it equals the default. With a
  // reference on layer 3, an object on layer 3 writes nothing, while one on layer 0 writes
  // "layer": 0.
  const Transform& t = object.GetTransform();
  const std::string untagged = GameObject::UNTAGGED;
  std::string refTag = reference ? reference->Tag() : untagged;
  int refLayer = reference ? reference->Layer() : 0;
  bool refActive = reference ? reference->ActiveSelf() : true;
  Vec3 refPos = reference ? reference->GetTransform().LocalPosition() : Vec3::Zero();
  Vec3 refRot = reference ? reference->GetTransform().LocalEulerAngles() : Vec3::Zero();
  Vec3 refScale = reference ? reference->GetTransform().LocalScale() : Vec3::One();
  if (object.Tag() != refTag) out["tag"] = object.Tag();
  if (object.Layer() != refLayer) out["layer"] = object.Layer();
  if (object.ActiveSelf() != refActive) out["active"] = object.ActiveSelf();
  if (t.LocalPosition() != refPos) out["position"] = VecJson(t.LocalPosition());
  if (t.LocalEulerAngles() != refRot) out["rotation"] = VecJson(t.LocalEulerAngles());
  if (t.LocalScale() != refScale) out["scale"] = VecJson(t.LocalScale());
}

// Gives null when the object has no source, when the source is not a Template, and when the
// template has no tree. The last case matters because InstanceNode needs a prototype to compare
// with; without one the object is written out in full as a plain node.
const Template* SourceOf(const GameObject& object) {
  auto* source = dynamic_cast<const Template*>(object.SourceTemplate().Get());
  return source && source->Root() ? source : nullptr;
}

// Matches the exact type by the address of its TypeInfo, so a component of a derived class is not
// listed under its base. The order is the object's component order, and positions in this list are
// the "index" values in the changes.
std::vector<const Component*> OfType(const GameObject& object, const TypeInfo& type) {
  std::vector<const Component*> out;
  for (const auto& c : object.Components()) {
    if (&c->Type() == &type) out.push_back(c.get());
  }
  return out;
}

// Pairs children by name, the k-th of a name with the k-th of that name: added children come
// after the template's own, so the pairing survives a save and a load.
std::vector<std::pair<const GameObject*, const GameObject*>> PairChildren(const GameObject& object,
                                                                          const GameObject& original,
                                                                          std::vector<const GameObject*>& extra,
                                                                          std::vector<const GameObject*>& missing) {
  // Example: with children A, B, A here and A, A, C in the original, the first A pairs with the
  // first and the second with the second, C ends up in missing and B in extra.
  std::map<std::string, std::vector<const GameObject*>> byName;
  for (const Transform* child : object.GetTransform().Children()) byName[child->Name()].push_back(&child->GetGameObject());
  std::map<std::string, std::size_t> used;
  std::vector<std::pair<const GameObject*, const GameObject*>> pairs;
  for (const Transform* child : original.GetTransform().Children()) {
    const std::string& name = child->Name();
    // Counts the original's children of this name, whether or not they find a partner, so a
    // rejected pair does not shift the later ones.
    std::size_t k = used[name]++;
    auto it = byName.find(name);
    const GameObject* mine = it != byName.end() && k < it->second.size() ? it->second[k] : nullptr;
    // A child that came from another template than the original's is a replacement.
    if (mine && SourceOf(*mine) != SourceOf(child->GetGameObject())) mine = nullptr;
    if (mine) {
      pairs.emplace_back(mine, &child->GetGameObject());
    } else {
      missing.push_back(&child->GetGameObject());
    }
  }
  // Whatever was not paired is extra. That includes a child rejected above for its source: the
  // original goes into missing and its replacement into extra, giving one removal and one
  // addition.
  for (const Transform* child : object.GetTransform().Children()) {
    bool paired = false;
    for (const auto& [mine, theirs] : pairs) paired = paired || mine == &child->GetGameObject();
    if (!paired) extra.push_back(&child->GetGameObject());
  }
  return pairs;
}

}  // namespace

// The base comes from the caller and not from the root's own source template. A base that has no
// tree is treated like no base at all.
Json TemplateWriter::Root(const GameObject& root, const Template* base) {
  fileRoot_ = &root.GetTransform();
  return base && base->Root() ? InstanceNode(root, *base) : PlainNode(root);
}

Json TemplateWriter::Node(const GameObject& object) {
  const Template* source = SourceOf(object);
  return source ? InstanceNode(object, *source) : PlainNode(object);
}

// Shared by plain nodes and by "addComponent" changes. Enabled is the default, so just the
// disabled state is written.
Json TemplateWriter::ComponentNode(const Component& component) {
  Json c = Json::object();
  c["type"] = component.Type().name;
  if (!component.Enabled()) c["enabled"] = false;
  FileSaveContext ctx(fileRoot_);
  SaveObjectFields(component, ctx, c);
  return c;
}

Json TemplateWriter::PlainNode(const GameObject& object) {
  Json out = Json::object();
  out["name"] = object.Name();
  PlacementAndFlags(object, nullptr, out);
  Json components = Json::array();
  for (const auto& c : object.Components()) {
    // The transform is a component too, but PlacementAndFlags has already written its values.
    if (c.get() == &object.GetTransform()) continue;
    components.push_back(ComponentNode(*c));
  }
  if (!components.empty()) out["components"] = std::move(components);
  Json children = Json::array();
  for (const Transform* child : object.GetTransform().Children()) children.push_back(Node(child->GetGameObject()));
  if (!children.empty()) out["children"] = std::move(children);
  return out;
}

// Both callers check that base.Root() is not null before coming here, and a new caller has to do
// the same.
Json TemplateWriter::InstanceNode(const GameObject& object, const Template& base) {
  const GameObject& original = *base.Root();
  Json out = Json::object();
  out["template"] = base.Path();
  out["name"] = object.Name();
  PlacementAndFlags(object, &original, out);
  Json removed = Json::array();
  Json added = Json::array();
  Json changes = Json::array();
  // Diff looks at the components of children only, so the root's own need this separate call. The
  // root's placement and flags are already on the node itself and need no entry in changes.
  DiffComponents(object, original, object.GetTransform(), original.GetTransform(), ".", changes);
  Diff(object, original, object.GetTransform(), original.GetTransform(), removed, added, changes);
  if (!removed.empty()) out["removed"] = std::move(removed);
  if (!added.empty()) out["added"] = std::move(added);
  if (!changes.empty()) out["changes"] = std::move(changes);
  return out;
}

// Compares the children of one matched pair and calls itself for each pair below. A missing child
// is recorded by one path without going into its subtree, and an extra child is written whole.
void TemplateWriter::Diff(const GameObject& object, const GameObject& original, const Transform& instanceRoot,
                          const Transform& originalRoot, Json& removed, Json& added, Json& changes) {
  // Paths name objects as they are in the original template: the reader looks every one up
  // before it changes anything.
  const std::string path = PathBelow(originalRoot, original.GetTransform());
  std::vector<const GameObject*> extra;
  std::vector<const GameObject*> missing;
  auto pairs = PairChildren(object, original, extra, missing);
  for (const GameObject* gone : missing) removed.push_back(PathBelow(originalRoot, gone->GetTransform()));
  for (const GameObject* child : extra) added.push_back(Json{{"parent", path}, {"node", Node(*child)}});
  for (const auto& [mine, theirs] : pairs) {
    const std::string childPath = PathBelow(originalRoot, theirs->GetTransform());
    Json change = Json::object();
    change["object"] = childPath;
    PlacementAndFlags(*mine, theirs, change);
    // "object" is set in every case, so a size of 1 means that nothing differs.
    if (change.size() > 1) changes.push_back(std::move(change));
    DiffComponents(*mine, *theirs, instanceRoot, originalRoot, childPath, changes);
    Diff(*mine, *theirs, instanceRoot, originalRoot, removed, added, changes);
  }
}

// Components have no identity to match, so they pair by type and position. If the original has
// three of a type and the instance lost the middle one, the result is field changes at index 1 and
// a removal at index 2.
void TemplateWriter::DiffComponents(const GameObject& object, const GameObject& original,
                                    const Transform& instanceRoot, const Transform& originalRoot,
                                    const std::string& path, Json& changes) {
  std::vector<const TypeInfo*> types;
  auto note = [&](const GameObject& o) {
    for (const auto& c : o.Components()) {
      if (c.get() == &o.GetTransform()) continue;
      if (std::find(types.begin(), types.end(), &c->Type()) == types.end()) types.push_back(&c->Type());
    }
  };
  // The original goes first, so its types lead the list and types found only in the instance
  // follow. This keeps the order of the output steady.
  note(original);
  note(object);
  // The first two contexts serve the comparison, each seen from its own root. Values that go into
  // the output use the third, which is relative to the root of the whole file.
  FileSaveContext mineRelative(&instanceRoot, true);
  FileSaveContext theirsRelative(&originalRoot, true);
  FileSaveContext inFile(fileRoot_);
  for (const TypeInfo* type : types) {
    auto mine = OfType(object, *type);
    auto theirs = OfType(original, *type);
    std::size_t common = std::min(mine.size(), theirs.size());
    for (std::size_t k = 0; k < common; ++k) {
      Json change = Json::object();
      change["object"] = path;
      change["component"] = type->name;
      if (k > 0) change["index"] = static_cast<int>(k);
      if (mine[k]->Enabled() != theirs[k]->Enabled()) change["enabled"] = mine[k]->Enabled();
      Json fields = Json::object();
      auto* m = const_cast<Component*>(mine[k]);
      auto* t = const_cast<Component*>(theirs[k]);
      for (const FieldInfo* field : type->AllFields()) {
        // Compared as each tree sees itself, so a reference to the instance's own model
        // equals the template's reference to its own.
        void* value = field->Address(static_cast<Object*>(m));
        if (SaveValue(*field->type, value, mineRelative) !=
            SaveValue(*field->type, field->Address(static_cast<Object*>(t)), theirsRelative)) {
          field->type->Save(value, fields[field->name], inFile);
        }
      }
      if (!fields.empty()) change["fields"] = std::move(fields);
      // "object" and "component" are present in each entry, and "index" too when k is above 0.
      // Just an entry with more than these records a change.
      if (change.size() > 2 + (k > 0 ? 1 : 0)) changes.push_back(std::move(change));
    }
    for (std::size_t k = common; k < mine.size(); ++k) {
      changes.push_back(Json{{"object", path}, {"addComponent", ComponentNode(*mine[k])}});
    }
    // Last first, so removing one does not shift the index of the next.
    for (std::size_t k = theirs.size(); k > common; --k) {
      Json change{{"object", path}, {"removeComponent", type->name}};
      if (k - 1 > 0) change["index"] = static_cast<int>(k - 1);
      changes.push_back(std::move(change));
    }
  }
}

}  // namespace engine
