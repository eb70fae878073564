// ShaderParamInfo<T>: one animated shader parameter as designers describe it (the property's
// name, its declared duration, its start and end values) with the value written to the
// materials. The base steps nothing; a kind of value says how it moves (ShaderParamFloat).
#pragma once

#include <string>

namespace Verdane {

template <class T>
class ShaderParamInfo {
 public:
  std::string param;
  float duration = 1.0f;  // declared length; the stepping of a kind need not read it
  T initialValue{};
  T finalValue{};

  virtual ~ShaderParamInfo() = default;

  virtual void Start() {}
  virtual void Update(T /*value*/) {}
  virtual bool IsCompleted() const { return false; }
  virtual T CurrentValue() const { return currentValue; }

  bool operator==(const ShaderParamInfo&) const = default;

 protected:
  T currentValue{};
};

}  // namespace Verdane
