/*
 * Turns designer bindings into calls on live objects. Bindings arrive from code through AddBinding
 * or from data through LoadBindings, are matched to an operation by name and argument type, and
 * are run in list order by InvokeAll. The match is made again at invoke time and kept in the
 * binding, because the target and the binding can change after it was added. SaveBindings writes
 * the same keys that LoadBinding reads, so changes to one usually need the other.
 */
#include "game/shared/designer_event.h"

#include "engine/core/log.h"
#include "engine/scene/asset.h"
#include "engine/scene/game_object.h"
#include "engine/types/json.h"
#include "engine/types/serial_context.h"
#include "engine/types/type_info.h"
#include "engine/types/type_registry.h"

using engine::Json;
using engine::LoadContext;
using engine::Object;
using engine::OperationInfo;
using engine::ValueType;

namespace {

// Lists the overloads in a new vector, so it serves adding, loading and saving; the invoke path
// uses FirstBindable instead.
std::vector<const OperationInfo*> Bindable(const engine::TypeInfo& type, std::string_view name) {
  std::vector<const OperationInfo*> out;
  for (const OperationInfo* op : type.FindOperations(name)) {
    if (op->bindable) out.push_back(op);
  }
  return out;
}

std::string NearestOperation(const engine::TypeInfo& type, std::string_view name) {
  std::vector<std::string> names;
  for (const OperationInfo* op : type.AllOperations()) {
    if (op->bindable) names.push_back(op->name);
  }
  return engine::NearestOf(name, names);
}

// The first of Bindable(type, name) that `fits`. It walks the registry in place rather than
// listing the overloads: a binding is resolved again in a frame of play when its target
// changes, and such frames must not allocate.
template <class Fits>
const OperationInfo* FirstBindable(const engine::TypeInfo& type, std::string_view name, Fits fits) {
  // The walk goes from the type itself to its bases, so when both declare a fitting operation of
  // the same name, the derived one is taken.
  for (const engine::TypeInfo* t = &type; t; t = t->base) {
    for (const OperationInfo& op : t->operations) {
      if (op.bindable && op.name == name && fits(op)) return &op;
    }
  }
  return nullptr;
}

// The operation's own argument type decides whether it accepts the offered one; operations without
// an argument do not match here.
const OperationInfo* WithArgument(const engine::TypeInfo& type, std::string_view name, const ValueType& argument) {
  return FirstBindable(type, name,
                       [&argument](const OperationInfo& op) { return op.argument && op.argument->Accepts(argument); });
}

const OperationInfo* WithoutArgument(const engine::TypeInfo& type, std::string_view name) {
  return FirstBindable(type, name, [](const OperationInfo& op) { return !op.argument; });
}

}  // namespace

// A fixed argument is matched only against operations that take one. Without it, an overload with
// no argument wins over one that could take the event's value: a float event bound to a name with
// both forms calls the one without. The result is null when the target is gone or nothing fits.
const OperationInfo* DesignerEventBase::Resolve(const EventBinding& binding, const ValueType* eventValue) {
  Object* target = binding.target.Get();
  if (!target) return nullptr;
  const engine::TypeInfo& type = target->Type();
  if (binding.argument.HasValue()) return WithArgument(type, binding.operation, *binding.argument.Type());
  if (const OperationInfo* op = WithoutArgument(type, binding.operation)) return op;
  return eventValue ? WithArgument(type, binding.operation, *eventValue) : nullptr;
}

const OperationInfo* DesignerEventBase::Resolved(const EventBinding& binding, const ValueType* eventValue) {
  ResolvedOperation& kept = binding.resolved;
  const ValueType* argument = binding.argument.HasValue() ? binding.argument.Type() : nullptr;
  // A failed lookup is not reused: its null operation fails the first test, so the binding is
  // looked up again on the next call. That test also guards the name comparison at the end, which
  // is needed because MutableBindings lets callers change the operation's name in place.
  if (kept.operation && kept.target == binding.target.Handle() && kept.argument == argument &&
      kept.eventValue == eventValue && kept.operation->name == binding.operation) {
    return kept.operation;
  }
  kept = {binding.target.Handle(), argument, eventValue, Resolve(binding, eventValue)};
  return kept.operation;
}

bool DesignerEventBase::AddBinding(Object& target, std::string operation) {
  return AddBinding(target, std::move(operation), engine::OwnedValue());
}

bool DesignerEventBase::AddBinding(Object& target, std::string operation, engine::OwnedValue argument) {
  EventBinding binding{engine::Ref<Object>(target), std::move(operation), std::move(argument), {}};
  // The event's own value type is not known here; a one-argument operation without a fixed
  // argument is accepted and checked when the event is invoked.
  const engine::TypeInfo& type = target.Type();
  bool fits = binding.argument.HasValue() ? WithArgument(type, binding.operation, *binding.argument.Type()) != nullptr
                                          : !Bindable(type, binding.operation).empty();
  if (!fits) {
    // The name is read from the binding, since the parameter has been moved into it. Nothing has
    // been appended yet, so a rejected binding leaves the event as it was.
    engine::Log::Error("DesignerEvent: " + target.Type().name + " has no bindable operation \"" + binding.operation +
                       "\" for this argument");
    return false;
  }
  bindings_.push_back(std::move(binding));
  return true;
}

// The size is read again on each pass, so a binding that an operation appends runs in the same
// round. A binding whose target is gone or whose operation does not resolve is skipped, and the
// rest still run.
void DesignerEventBase::InvokeAll(const ValueType* valueType, const void* value) const {
  // By index: an operation may change this very event.
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    const EventBinding& binding = bindings_[i];
    Object* target = binding.target.Get();
    if (!target) continue;
    const OperationInfo* op = Resolved(binding, valueType);
    if (!op) continue;
    const void* argument = nullptr;
    // A fixed argument takes precedence over the event's value. An event without a value passes
    // null, so there an operation with an argument runs only if the binding has a fixed one.
    if (op->argument) argument = binding.argument.HasValue() ? binding.argument.Data() : value;
    if (op->argument && !argument) continue;
    op->invoke(*target, argument);
  }
}

namespace {

// `ok` starts false and is raised only once a target has been found, so each early return counts
// as a failure to the caller.
engine::Ref<Object> LoadTarget(const Json& json, LoadContext& ctx, bool& ok) {
  ok = false;
  bool hasObject = json.contains("object");
  bool hasAsset = json.contains("asset");
  // Equal flags mean both keys or neither, and both cases are errors.
  if (hasObject == hasAsset) {
    ctx.Error("a binding needs exactly one target: \"object\" (a path in the template) or \"asset\" (an asset path)");
    return {};
  }
  if (hasAsset) {
    engine::PathScope scope(ctx, "asset");
    if (!json["asset"].is_string()) {
      ctx.Error("expected an asset path string");
      return {};
    }
    engine::ObjectHandle h = ctx.ResolveAsset(json["asset"].get<std::string>(), engine::TypeOf<engine::Asset>());
    ok = !h.IsNull();
    return engine::Ref<Object>::FromHandle(h);
  }
  // Declared outside the block so that the "object" path scope closes before the "component" one
  // opens; otherwise component errors would be reported beneath "object".
  engine::ObjectHandle h;
  {
    engine::PathScope scope(ctx, "object");
    if (!json["object"].is_string()) {
      ctx.Error("expected an object path string");
      return {};
    }
    h = ctx.ResolveSceneObject(json["object"].get<std::string>(), engine::TypeOf<engine::GameObject>());
  }
  auto* object = dynamic_cast<engine::GameObject*>(Object::Resolve(h));
  if (!object) return {};
  // Without a component name the target is the game object itself, as for SetActive.
  if (!json.contains("component")) {
    ok = true;
    return engine::Ref<Object>(object);
  }
  engine::PathScope scope(ctx, "component");
  if (!json["component"].is_string()) {
    ctx.Error("expected a component type name");
    return {};
  }
  std::string typeName = json["component"].get<std::string>();
  const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName);
  // A registered type of another kind is refused too, and the suggestion is drawn from component
  // types only.
  if (!type || type->kind != engine::TypeKind::Component) {
    std::string nearest = engine::TypeRegistry::Nearest(
        typeName, [](const engine::TypeInfo& t) { return t.kind == engine::TypeKind::Component; });
    ctx.Error("unknown component type \"" + typeName + "\"" +
              engine::DidYouMean(nearest));
    return {};
  }
  engine::Component* component = object->GetComponent(*type);
  if (!component) {
    ctx.Error("object \"" + json["object"].get<std::string>() + "\" has no " + typeName + " component");
    return {};
  }
  ok = true;
  return engine::Ref<Object>(component);
}

// Appends one binding to the event, or reports why not and appends nothing. An unknown key is
// reported but does not stop the load.
void LoadBinding(const Json& json, DesignerEventBase& event, const ValueType* eventValue, LoadContext& ctx) {
  if (!json.is_object()) {
    ctx.Error("expected a binding object {\"object\", \"component\", \"operation\", \"argument\"}");
    return;
  }
  // The suggestion below takes its candidates from the first 6 entries, so a key added here needs
  // that count raised as well.
  static const char* KEYS[] = {"object", "asset", "component", "operation", "argument", "argumentType"};
  for (const auto& [key, value] : json.items()) {
    bool known = false;
    for (const char* k : KEYS) known = known || key == k;
    if (!known) {
      engine::PathScope scope(ctx, key);
      std::string nearest = engine::NearestOf(key, {KEYS, KEYS + 6});
      ctx.Error("unknown key \"" + key + "\" in a binding" +
                engine::DidYouMean(nearest));
    }
  }
  bool ok = false;
  engine::Ref<Object> target = LoadTarget(json, ctx, ok);
  if (!json.contains("operation") || !json["operation"].is_string()) {
    ctx.Error("a binding needs an \"operation\" name");
    return;
  }
  // Tested after the operation key, so a binding with both "object" and "asset" and no "operation"
  // gets both errors in one load.
  if (!ok) return;
  const engine::TypeInfo& type = target->Type();
  std::string name = json["operation"].get<std::string>();
  auto ops = Bindable(type, name);
  // Problems with the choice of operation are reported at "operation", a value that does
  // not fit at "argument".
  auto operationError = [&](const std::string& message) {
    engine::PathScope scope(ctx, "operation");
    ctx.Error(message);
  };
  if (ops.empty()) {
    std::string nearest = NearestOperation(type, name);
    operationError(type.name + " has no operation \"" + name + "\"" +
                   engine::DidYouMean(nearest));
    return;
  }
  EventBinding binding{target, name, engine::OwnedValue(), {}};
  if (json.contains("argument")) {
    std::vector<const OperationInfo*> withArg;
    for (const OperationInfo* op : ops) {
      if (op->argument) withArg.push_back(op);
    }
    const OperationInfo* chosen = nullptr;
    // "argumentType" picks the overload by its type's name. Without it a single overload with an
    // argument is taken as it is, and several are an error, since the data would not say which one
    // is meant.
    if (json.contains("argumentType") && json["argumentType"].is_string()) {
      std::string wanted = json["argumentType"].get<std::string>();
      for (const OperationInfo* op : withArg) {
        if (op->argument->Name() == wanted) chosen = op;
      }
      if (!chosen) {
        operationError(type.name + "." + name + " has no overload taking " + wanted);
        return;
      }
    } else if (withArg.size() == 1) {
      chosen = withArg.front();
    } else if (withArg.empty()) {
      operationError(type.name + "." + name + " takes no argument; remove \"argument\"");
      return;
    } else {
      std::string names;
      for (const OperationInfo* op : withArg) names += (names.empty() ? "" : ", ") + op->argument->Name();
      operationError(type.name + "." + name + " has several overloads; say which with \"argumentType\": one of " +
                     names);
      return;
    }
    // The storage is created with the chosen overload's type and then filled in place. That type
    // is kept with the value, and Resolve later uses it to find the operation.
    binding.argument = engine::OwnedValue(*chosen->argument);
    engine::PathScope argScope(ctx, "argument");
    chosen->argument->Load(json["argument"], binding.argument.Data(), ctx);
  } else if (!WithoutArgument(type, name)) {
    // The event's value type is known here, unlike in AddBinding, so a misfit is reported now
    // rather than skipped at invoke. An event without a value cannot supply the argument and ends
    // in the error.
    const OperationInfo* dynamic = eventValue ? WithArgument(type, name, *eventValue) : nullptr;
    if (!dynamic) {
      // `ops` is not empty, and on this branch no overload lacks an argument, so the first one's
      // type can be read for the message.
      const OperationInfo* first = ops.front();
      operationError(type.name + "." + name + " takes an argument of type " + first->argument->Name() +
                     (eventValue ? ", which the event's " + eventValue->Name() + " value does not fit" : "") +
                     "; give a fixed \"argument\"");
      return;
    }
  }
  event.MutableBindings().push_back(std::move(binding));
}

}  // namespace

// Replaces the event's bindings instead of adding to them. Null gives an empty event without an
// error; anything else that is not an array leaves it empty with one. A bad element is left out,
// and the others keep their order.
void LoadBindings(const Json& json, DesignerEventBase& event, const ValueType* eventValue, LoadContext& ctx) {
  event.Clear();
  if (json.is_null()) return;
  if (!json.is_array()) {
    ctx.Error("expected an array of bindings" + engine::FoundKind(json));
    return;
  }
  for (std::size_t i = 0; i < json.size(); ++i) {
    engine::PathScope scope(ctx, i);
    LoadBinding(json[i], event, eventValue, ctx);
  }
}

void SaveBindings(const DesignerEventBase& event, Json& out, engine::SaveContext& ctx) {
  out = Json::array();
  for (const EventBinding& binding : event.Bindings()) {
    Object* target = binding.target.Get();
    // A binding whose target is gone has no path to write, so it is dropped from the output.
    if (!target) continue;
    Json b = Json::object();
    if (auto* component = dynamic_cast<engine::Component*>(target)) {
      b["object"] = ctx.SceneObjectPath(component->GetGameObject().Handle());
      b["component"] = component->Type().name;
    } else if (dynamic_cast<engine::GameObject*>(target)) {
      b["object"] = ctx.SceneObjectPath(target->Handle());
    } else {
      // What is neither a component nor a game object is written as an asset, the remaining kind
      // of target LoadTarget accepts.
      b["asset"] = ctx.AssetPath(target->Handle());
    }
    b["operation"] = binding.operation;
    if (binding.argument.HasValue()) {
      // LoadBinding demands "argumentType" when more than one overload takes an argument, so only
      // those are counted. Overloads with no argument, a bool and a float give 2 and the type is
      // written; no argument and a bool give 1 and it is left out.
      int overloads = 0;
      for (const OperationInfo* op : Bindable(target->Type(), binding.operation)) overloads += op->argument ? 1 : 0;
      if (overloads > 1) b["argumentType"] = binding.argument.Type()->Name();
      binding.argument.Type()->Save(binding.argument.Data(), b["argument"], ctx);
    }
    out.push_back(std::move(b));
  }
}
