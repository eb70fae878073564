/*
 * Keeps one TypeInfo per C++ type and a second index by data name, and answers the lookups that
 * walk a type's base chain. Entry creates a record on first use, and Publish then names it,
 * indexes it and completes the chains that were waiting for it. Find, All and Nearest read the
 * name index, so they see published types only. TypeInfo's own lookups follow the base pointers
 * and need no finished chain.
 */
#include "engine/types/type_registry.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

namespace {

// Entries are never erased, so the raw pointers in byName, chainsPending and the chains stay valid
// as long as this state does.
struct RegistryState {
  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
  std::map<std::string, TypeInfo*, std::less<>> byName;
  // Registered types with a base that has not registered yet: files register in any order.
  std::vector<TypeInfo*> chainsPending;
};

// A function's static is built on first call, so registration works whichever file's initialisers
// run first.
RegistryState& State() {
  static RegistryState state;
  return state;
}

}  // namespace

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& byName = State().byName;
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second;
}

TypeInfo& TypeRegistry::Entry(const std::type_info& type) {
  auto& byType = State().byType;
  auto [it, inserted] = byType.try_emplace(std::type_index(type));
  if (inserted) {
    it->second = std::make_unique<TypeInfo>();
    // The compiler's type name stands in until Publish sets the data name.
    it->second->name = type.name();
  }
  return *it->second;
}

// Set info.base before calling this: a chain that looks complete is stored at once and never
// rebuilt.
void TypeRegistry::Publish(TypeInfo& info, std::string name) {
  auto& byName = State().byName;
  assert(!byName.contains(name) && "two classes registered under one name");
  info.name = std::move(name);
  info.registered = true;
  byName[info.name] = &info;
  auto& pending = State().chainsPending;
  pending.push_back(&info);
  // With C deriving from B and B from A, registering C, then A, leaves C pending at B. Publishing
  // B then completes both: B gets {A, B} and C gets {A, B, C}.
  std::erase_if(pending, [](TypeInfo* type) {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = type; t; t = t->base) {
      if (!t->registered) return false;
      chain.push_back(t);
    }
    // Collected from the class up, but IsA indexes by depth from the root.
    std::reverse(chain.begin(), chain.end());
    type->chain_ = std::move(chain);
    return true;
  });
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, info] : State().byName) out.push_back(info);
  return out;
}

std::string TypeRegistry::Nearest(std::string_view name, const std::function<bool(const TypeInfo&)>& filter) {
  std::vector<std::string> names;
  for (const auto& [known, info] : State().byName) {
    if (!filter || filter(*info)) names.push_back(known);
  }
  return NearestOf(name, names);
}

// Counts insertions, deletions and substitutions, ignoring case, with a single row of the distance
// table. "Flaot" against "float" gives 2, as a swap costs two substitutions.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten: it is the next column's diagonal.
      std::size_t above = row[j];
      bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// On a tie the earlier candidate wins. A name of 10 letters allows 5 edits, one of 3 letters
// allows 2.
std::string NearestOf(std::string_view name, const std::vector<std::string>& candidates) {
  std::string best;
  std::size_t bestDistance = SIZE_MAX;
  for (const std::string& candidate : candidates) {
    std::size_t d = EditDistance(name, candidate);
    if (d < bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  // A suggestion that needs more edits than half the name is noise, not help.
  if (best.empty() || bestDistance > std::max<std::size_t>(2, name.size() / 2)) return {};
  return best;
}

// The cached pointers lead into each class's `fields` vector, so no field may be added to the
// chain after the first call.
const std::vector<const FieldInfo*>& TypeInfo::AllFields() const {
  if (allFieldsKnown_) return allFields_;
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const FieldInfo& f : (*it)->fields) allFields_.push_back(&f);
  }
  allFieldsKnown_ = true;
  return allFields_;
}

// Searches from the derived class up, so a field hides a base field of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const FieldInfo& f : t->fields) {
      if (f.name == fieldName) return &f;
    }
  }
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view opName, const ValueType* argument) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const OperationInfo& op : t->operations) {
      // Argument types are compared by address, so each type must have a single ValueType
      // instance.
      if (op.name == opName && op.argument == argument) return &op;
    }
  }
  return nullptr;
}

std::vector<const OperationInfo*> TypeInfo::FindOperations(std::string_view opName) const {
  std::vector<const OperationInfo*> out;
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const OperationInfo& op : t->operations) {
      if (op.name == opName) out.push_back(&op);
    }
  }
  return out;
}

std::vector<const OperationInfo*> TypeInfo::AllOperations() const {
  std::vector<const OperationInfo*> out;
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const OperationInfo& op : t->operations) out.push_back(&op);
  }
  return out;
}

}  // namespace engine
