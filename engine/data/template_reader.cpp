/*
 * Builds a template's prototype tree from its JSON document and collects the problems found on the
 * way. A first pass creates objects and components, copies other templates where a node names one,
 * and applies the edits listed on such instances. Component fields are only queued in that pass; a
 * second pass loads them once the tree is complete, because a field may name an object that comes
 * later in the file. An error rarely stops the reading, so one run can report many, but a single
 * one is enough to discard the tree.
 */
#include "engine/data/template_reader.h"

#include <algorithm>

#include "engine/data/asset_database.h"
#include "engine/data/file_context.h"
#include "engine/data/object_fields.h"
#include "engine/data/template.h"
#include "engine/scene/scene.h"
#include "engine/types/json.h"
#include "engine/types/type_registry.h"
#include "engine/types/value_types.h"

namespace engine {

namespace {

// Deeper trees are refused rather than risking the stack on a hostile file.
constexpr int MAX_DEPTH = 200;

std::string Found(const Json& json) { return std::string(json.type_name()); }

// Reports each key outside the allowed list at that key's own path, with the nearest allowed one
// as a suggestion. The caller carries on with the keys it knows.
void CheckKeys(const Json& json, const std::vector<std::string>& allowed, const char* what, LoadContext& ctx) {
  for (const auto& [key, value] : json.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
    PathScope scope(ctx, key);
    std::string nearest = NearestOf(key, allowed);
    ctx.Error("unknown key \"" + key + "\" in " + what +
              DidYouMean(nearest));
  }
}

// Fields waiting for the second pass. The JSON is pointed to, not copied, so the document must
// stay alive and unchanged until FinishFields is done; the path is kept so that late errors still
// name the right place.
struct PendingFields {
  // A Ref, because an edit may destroy the component after its fields were queued.
  Ref<Object> target;
  const Json* json;
  std::vector<std::string> path;
  bool componentNode;  // a component node ("type" and "enabled" are not fields) or a "fields" object
};

// Call Root first and FinishFields after it, on the same Builder: the first fills the queue that
// the second empties into the objects.
class Builder {
 public:
  Builder(AssetDatabase& db, Scene& scene, FileLoadContext& ctx) : db_(db), scene_(scene), ctx_(ctx) {}

  GameObject* Root(const Json& json, Template*& rootBase) {
    PathScope scope(ctx_, "root");
    return Node(json, nullptr, 0, &rootBase);
  }

  // Works in queue order. When an instance inside this file is changed twice, the later change's
  // fields are loaded over the earlier one's.
  void FinishFields() {
    for (const PendingFields& p : pending_) {
      Object* target = p.target.Get();
      // The component was removed by a later edit, so its fields have nowhere to go.
      if (!target) continue;
      ctx_.SetPathParts(p.path);
      if (p.componentNode) {
        LoadObjectFields(*target, *p.json, {"type", "enabled"}, ctx_);
      } else {
        LoadObjectFields(*target, *p.json, {}, ctx_);
      }
    }
    ctx_.SetPathParts({});
  }

 private:
  // Creates the object for one node and then, by recursion, those of its children. Returns nullptr
  // only when the node is not an object or is nested too deep; other errors are reported and the
  // object is still made.
  GameObject* Node(const Json& json, Transform* parent, int depth, Template** rootBase) {
    if (!json.is_object()) {
      ctx_.Error("expected an object node {\"name\", \"components\", \"children\", ...}, found " + Found(json));
      return nullptr;
    }
    // The root has depth 0, so depth 200 is still accepted and 201 is refused.
    if (depth > MAX_DEPTH) {
      ctx_.Error("objects are nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
      return nullptr;
    }
    if (json.contains("template")) return InstanceNode(json, parent, depth, rootBase);
    CheckKeys(json, PlainNodeKeys(), "an object node", ctx_);
    GameObject& object = scene_.CreateObject(NameOf(json), parent);
    // The node without a parent is the template's root, from which the object paths in fields are
    // resolved later.
    if (!parent) ctx_.SetRoot(&object.GetTransform());
    ObjectProperties(object, json);
    EachItem(json, "components", "an array of components", [&](const Json& item) { AddComponent(object, item); });
    EachItem(json, "children", "an array of child nodes",
             [&](const Json& item) { Node(item, &object.GetTransform(), depth + 1, nullptr); });
    return &object;
  }

  // Visits each item of the array under `key` (if there is one) with the path at the item;
  // anything else there is reported as "expected WHAT, found ...".
  template <class Visit>
  void EachItem(const Json& json, const char* key, const char* what, Visit&& visit) {
    if (!json.contains(key)) return;
    PathScope scope(ctx_, key);
    const Json& list = json[key];
    if (!list.is_array()) {
      ctx_.Error(std::string("expected ") + what + ", found " + Found(list));
      return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      // Adds the index to the path, so an error in the first component is reported under
      // ".../components/0".
      PathScope item(ctx_, i);
      visit(list[i]);
    }
  }

  std::string NameOf(const Json& json) {
    if (!json.contains("name")) return "GameObject";
    PathScope scope(ctx_, "name");
    if (!json["name"].is_string()) {
      ctx_.Error("expected the object's name as a string, found " + Found(json["name"]));
      return "GameObject";
    }
    return json["name"].get<std::string>();
  }

  // tag, layer, active and the local placement, where given.
  void ObjectProperties(GameObject& object, const Json& json) {
    if (json.contains("tag")) {
      PathScope scope(ctx_, "tag");
      std::string tag;
      StringValueType().Load(json["tag"], &tag, ctx_);
      // An empty tag leaves the object's present tag alone.
      if (!tag.empty()) object.SetTag(tag);
    }
    if (json.contains("layer")) {
      PathScope scope(ctx_, "layer");
      // Starts from the present layer, which for an instance is the one copied from its template.
      // The range is checked here: 31 is set, 32 is reported and the layer stays as it was.
      int layer = object.Layer();
      IntValueType().Load(json["layer"], &layer, ctx_);
      if (layer < 0 || layer > 31) {
        ctx_.Error("a layer is a number from 0 to 31, found " + std::to_string(layer));
      } else {
        object.SetLayer(layer);
      }
    }
    if (json.contains("active")) {
      PathScope scope(ctx_, "active");
      bool active = object.ActiveSelf();
      BoolValueType().Load(json["active"], &active, ctx_);
      object.SetActive(active);
    }
    Transform& t = object.GetTransform();
    if (json.contains("position")) {
      PathScope scope(ctx_, "position");
      // Position, rotation and scale start from the object's present values, so whatever the load
      // does not overwrite is kept.
      Vec3 p = t.LocalPosition();
      Vec3ValueType().Load(json["position"], &p, ctx_);
      t.SetLocalPosition(p);
    }
    if (json.contains("rotation")) {
      PathScope scope(ctx_, "rotation");
      Vec3 e = t.LocalEulerAngles();
      Vec3ValueType().Load(json["rotation"], &e, ctx_);
      t.SetLocalEulerAngles(e);
    }
    if (json.contains("scale")) {
      PathScope scope(ctx_, "scale");
      Vec3 s = t.LocalScale();
      Vec3ValueType().Load(json["scale"], &s, ctx_);
      t.SetLocalScale(s);
    }
  }

  // Gives the type only if a component of it can be added to an object; otherwise reports why and
  // returns nullptr.
  const TypeInfo* ComponentType(const Json& name) {
    if (!name.is_string()) {
      ctx_.Error("expected a component type name, found " + Found(name));
      return nullptr;
    }
    const std::string& typeName = name.get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    // The same test filters the suggestions, so an abstract type is neither accepted nor proposed.
    auto isComponent = [](const TypeInfo& t) { return t.kind == TypeKind::Component && !t.IsAbstract(); };
    if (!type || !isComponent(*type)) {
      std::string nearest = TypeRegistry::Nearest(typeName, isComponent);
      ctx_.Error("unknown component type \"" + typeName + "\"" +
                 DidYouMean(nearest));
      return nullptr;
    }
    if (type == &TypeOf<Transform>()) {
      ctx_.Error("every object has its Transform already; give \"position\", \"rotation\" and \"scale\" on the node");
      return nullptr;
    }
    return type;
  }

  // Adds the component at once but leaves its fields for FinishFields; "enabled" belongs to every
  // component rather than to its fields, so it is applied here.
  void AddComponent(GameObject& object, const Json& json) {
    if (!json.is_object() || !json.contains("type")) {
      ctx_.Error("expected a component {\"type\": \"Name\", <fields>}, found " +
                 (json.is_object() ? std::string("an object without \"type\"") : Found(json)));
      return;
    }
    const TypeInfo* type;
    {
      // The scope ends before the fields are queued below, so that the stored path is the
      // component's and not that of its "type" key.
      PathScope scope(ctx_, "type");
      type = ComponentType(json["type"]);
    }
    if (!type) return;
    Component* component = object.AddComponent(*type);
    if (json.contains("enabled")) {
      PathScope scope(ctx_, "enabled");
      bool enabled = true;
      BoolValueType().Load(json["enabled"], &enabled, ctx_);
      component->SetEnabled(enabled);
    }
    pending_.push_back({Ref<Object>(component), &json, ctx_.PathParts(), true});
  }

  // Copies another template in place of building a node, then lays this node's own name,
  // properties and edits over the copy.
  GameObject* InstanceNode(const Json& json, Transform* parent, int depth, Template** rootBase) {
    CheckKeys(json, InstanceNodeKeys(), "a template instance", ctx_);
    Template* base = nullptr;
    {
      PathScope scope(ctx_, "template");
      if (!json["template"].is_string()) {
        ctx_.Error("expected a template path, found " + Found(json["template"]));
      } else {
        // The path goes through the database, which hands back the other template; null is handled
        // just below.
        base = db_.Require(json["template"].get<std::string>(), ctx_);
      }
    }
    if (!base) {
      // Keep going with a stand-in, so the rest of the file is checked too.
      GameObject& standIn = scene_.CreateObject(NameOf(json), parent);
      if (!parent) ctx_.SetRoot(&standIn.GetTransform());
      return &standIn;
    }
    GameObject& object = base->Instantiate(scene_, parent);
    if (!parent) {
      ctx_.SetRoot(&object.GetTransform());
      // Only the file's root node gets a non-null rootBase, so this records the template that a
      // variant is based on.
      if (rootBase) *rootBase = base;
    }
    // Asked first because NameOf answers "GameObject" for a missing name, which would overwrite
    // the name copied from the template.
    if (json.contains("name")) object.SetName(NameOf(json));
    ObjectProperties(object, json);
    InstanceEdits(object, json, depth);
    return &object;
  }

  // Every path of an instance's edits names an object of the other template as it comes, so
  // all of them are looked up before anything is removed, added or renamed.
  void InstanceEdits(GameObject& instance, const Json& json, int depth) {
    // Paths are resolved against the instance's own root and not the file's, so they read as they
    // would inside the other template.
    const Transform* base = &instance.GetTransform();
    // Reads the object path under a key of an edit entry; an empty Ref means the problem has been
    // reported and the entry is to be dropped.
    auto find = [&](const Json& item, const char* key) -> Ref<Transform> {
      PathScope scope(ctx_, key);
      if (!item.contains(key) || !item[key].is_string()) {
        ctx_.Error(std::string("expected \"") + key + "\" with an object path in the template");
        return {};
      }
      return Ref<Transform>(ctx_.FindObject(item[key].get<std::string>(), base));
    };

    // Held as Refs because removing an object takes its children along: with both a parent and its
    // child listed, the child's Ref is empty by its turn and is skipped.
    std::vector<Ref<Transform>> removed;
    EachItem(json, "removed", "an array", [&](const Json& path) {
      if (!path.is_string()) {
        ctx_.Error("expected an object path, found " + Found(path));
        return;
      }
      Transform* t = ctx_.FindObject(path.get<std::string>(), base);
      if (t == base) {
        ctx_.Error("the instance's root cannot be removed; remove the whole node instead");
      } else if (t) {
        removed.emplace_back(t);
      }
    });
    // One new child, with its parent already looked up and the path of its entry for later
    // messages.
    struct Added {
      Ref<Transform> parent;
      const Json* node;
      std::vector<std::string> path;
    };
    std::vector<Added> added;
    EachItem(json, "added", "an array", [&](const Json& entry) {
      if (!entry.is_object() || !entry.contains("node")) {
        ctx_.Error("expected {\"parent\": path, \"node\": {...}}");
        return;
      }
      CheckKeys(entry, {"parent", "node"}, "an added child", ctx_);
      Ref<Transform> parent = find(entry, "parent");
      // The path is stored because the node is built after this loop, when the scopes that led
      // here are gone.
      if (parent) added.push_back({parent, &entry["node"], ctx_.PathParts()});
    });
    struct Change {
      Ref<Transform> object;
      const Json* json;
      std::vector<std::string> path;
    };
    std::vector<Change> changes;
    EachItem(json, "changes", "an array", [&](const Json& entry) {
      if (!entry.is_object()) {
        ctx_.Error("expected a change {\"object\": path, ...}, found " + Found(entry));
        return;
      }
      Ref<Transform> object = find(entry, "object");
      if (object) changes.push_back({object, &entry, ctx_.PathParts()});
    });

    // The path is replaced outright while the edits run, so it is saved here and put back at the
    // end for the scopes still open around this call.
    const std::vector<std::string> here = ctx_.PathParts();
    for (const Ref<Transform>& t : removed) {
      if (t) scene_.DestroyImmediate(t->GetGameObject());
    }
    for (const Added& a : added) {
      // The parent may have gone with a removed object; the new child is then left out.
      if (!a.parent) continue;
      ctx_.SetPathParts(a.path);
      PathScope scope(ctx_, "node");
      // The added node is read like any child, so it may itself be an instance with edits of its
      // own.
      Node(*a.node, a.parent.Get(), depth + 1, nullptr);
    }
    // Changes come last and hold on to the object rather than its name, so one change may rename
    // an object that another one also refers to.
    for (const Change& c : changes) {
      if (!c.object) continue;
      ctx_.SetPathParts(c.path);
      ApplyChange(c.object->GetGameObject(), *c.json);
    }
    ctx_.SetPathParts(here);
  }

  // Applies one entry in a fixed order: name and properties, then "addComponent", then the
  // component named by "component" or "removeComponent".
  void ApplyChange(GameObject& object, const Json& change) {
    CheckKeys(change,
              {"object", "name", "tag", "layer", "active", "position", "rotation", "scale", "component", "index",
               "enabled", "fields", "addComponent", "removeComponent"},
              "a change", ctx_);
    if (change.contains("name")) object.SetName(NameOf(change));
    ObjectProperties(object, change);
    if (change.contains("addComponent")) {
      PathScope scope(ctx_, "addComponent");
      AddComponent(object, change["addComponent"]);
    }
    // Both keys name a component type and go through the same type and index lookup; the key also
    // decides below whether the component is edited or destroyed.
    const char* componentKey = change.contains("component") ? "component" : "removeComponent";
    if (!change.contains(componentKey)) {
      // These three keys say something about a component, so without one named they are reported
      // instead of being ignored.
      if (change.contains("fields") || change.contains("enabled") || change.contains("index")) {
        ctx_.Error("\"fields\", \"enabled\" and \"index\" need a \"component\" type");
      }
      return;
    }
    const TypeInfo* type;
    {
      PathScope scope(ctx_, componentKey);
      type = ComponentType(change[componentKey]);
    }
    if (!type) return;
    // Without "index" the first component of the type is meant.
    int index = 0;
    if (change.contains("index")) {
      PathScope scope(ctx_, "index");
      IntValueType().Load(change["index"], &index, ctx_);
    }
    Component* component = NthOfType(object, *type, index);
    if (!component) {
      PathScope scope(ctx_, componentKey);
      // Index 0 is left out of the message; index 1 reads "has no TYPE number 1 component".
      ctx_.Error("object \"" + object.Name() + "\" has no " + type->name +
                 (index > 0 ? " number " + std::to_string(index) : std::string()) + " component");
      return;
    }
    // Fields already queued for this component are dropped later, as its Ref in the queue becomes
    // empty.
    if (std::string(componentKey) == "removeComponent") {
      scene_.DestroyImmediate(*component);
      return;
    }
    if (change.contains("enabled")) {
      PathScope scope(ctx_, "enabled");
      bool enabled = component->Enabled();
      BoolValueType().Load(change["enabled"], &enabled, ctx_);
      component->SetEnabled(enabled);
    }
    if (change.contains("fields")) {
      PathScope scope(ctx_, "fields");
      if (!change["fields"].is_object()) {
        ctx_.Error("expected an object of fields, found " + Found(change["fields"]));
      } else {
        // Queued with false: this object holds fields alone, so "type" and "enabled" get no
        // special treatment in it.
        pending_.push_back({Ref<Object>(component), &change["fields"], ctx_.PathParts(), false});
      }
    }
  }

  // Counts from 0 and only components of exactly this type, not derived ones. With matches at
  // positions 1 and 3, index 1 passes the first and returns the one at position 3; a negative
  // index matches nothing.
  static Component* NthOfType(const GameObject& object, const TypeInfo& type, int index) {
    int seen = 0;
    for (const auto& c : object.Components()) {
      if (&c->Type() != &type) continue;
      if (seen++ == index) return c.get();
    }
    return nullptr;
  }

  AssetDatabase& db_;
  Scene& scene_;
  FileLoadContext& ctx_;
  std::vector<PendingFields> pending_;
};

}  // namespace

const std::vector<std::string>& PlainNodeKeys() {
  static const std::vector<std::string> keys = {"name",  "tag",   "layer",      "active",  "position",
                                                "rotation", "scale", "components", "children"};
  return keys;
}

const std::vector<std::string>& InstanceNodeKeys() {
  static const std::vector<std::string> keys = {"template", "name",  "tag",     "layer", "active",  "position",
                                                "rotation", "scale", "removed", "added", "changes"};
  return keys;
}

// Reads one document into the target. The problems go both to the caller's list and to the
// template itself, so each can be asked for them later.
void TemplateReader::Build(Template& target, const Json& document, const std::string& file,
                           std::vector<DataError>& errors) {
  // A list of its own, so that errors the caller already holds from elsewhere do not make this
  // template count as broken.
  std::vector<DataError> found;
  FileLoadContext ctx(db_, file, found);
  Template* rootBase = nullptr;
  GameObject* root = nullptr;
  if (!document.contains("root")) {
    ctx.Error("a template needs a \"root\" object node");
  } else {
    CheckKeys(document, {"type", "root"}, "a template file", ctx);
    Builder builder(db_, prototypes_, ctx);
    root = builder.Root(document["root"], rootBase);
    // Must run while the document and the tree both exist, and before the error check, since
    // loading fields can add errors.
    if (root) builder.FinishFields();
  }
  // A tree with any error is destroyed whole, so no half-built prototype can be copied; the
  // template then has a null root and its list of errors.
  if (!found.empty() && root) {
    prototypes_.DestroyImmediate(*root);
    root = nullptr;
  }
  // Copied before the next line moves the list into the template.
  errors.insert(errors.end(), found.begin(), found.end());
  target.SetBuilt(root, rootBase, std::move(found));
}

}  // namespace engine
