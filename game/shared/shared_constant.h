// SharedConstant<T>: a read-only asset holding one designer value (tuning, switches).
#pragma once

#include "engine/scene/asset.h"
#include "game/shared/stored_value.h"

namespace engine {
template <class T>
class TypeBuilder;
}

// Holds a value that code can read but not set after construction; the private field is otherwise
// filled through reflection.
template <class T>
class SharedConstant : public engine::Asset {
 public:
  using Value = Stored<T>;

  SharedConstant() = default;
  explicit SharedConstant(Value value) : value_(std::move(value)) {}

  const Value& GetValue() const { return value_; }

  static void Reflect(engine::TypeBuilder<SharedConstant>& type);

 private:
  // The braces value-initialise it, so a default-constructed SharedConstant<int> reads 0.
  Value value_{};
};
