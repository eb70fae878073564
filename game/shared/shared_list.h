// SharedList<T>: an asset holding an ordered list (level templates, skippable indexes,
// sound sets) with add, remove, count and indexing.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/scene/asset.h"
#include "game/shared/stored_value.h"

namespace engine {
template <class T>
class TypeBuilder;
}

template <class T>
class SharedList : public engine::Asset {
 public:
  using Value = Stored<T>;

  int Count() const { return static_cast<int>(items_.size()); }
  const Value& operator[](int index) const { return items_[static_cast<std::size_t>(index)]; }
  Value& operator[](int index) { return items_[static_cast<std::size_t>(index)]; }
  bool InRange(int index) const { return index >= 0 && index < Count(); }
  void Add(const Value& value) { items_.push_back(value); }
  // Removes the first element equal to `value`; false when there is none.
  bool Remove(const Value& value) {
    auto it = std::find(items_.begin(), items_.end(), value);
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
  }
  void Clear() { items_.clear(); }
  const std::vector<Value>& Items() const { return items_; }

  static void Reflect(engine::TypeBuilder<SharedList>& type);

 private:
  std::vector<Value> items_;
};
