// The registry of every reflected type, by name and by C++ type. Each class registers
// itself once, beside its definition, with ENGINE_REGISTER in its .cpp file.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/types/type_info.h"

namespace engine {

class TypeRegistry {
 public:
  // A registered type by its data name ("RunnerController", "SharedVariable<float>").
  static const TypeInfo* Find(std::string_view name);
  // The entry of a C++ type, created on first use (unregistered types get an anonymous one).
  static TypeInfo& Entry(const std::type_info& type);
  // The entry of an object's dynamic type; an unknown class reads as the nearest known base
  // only when it registered itself, so unregistered classes get their own anonymous entry.
  static const TypeInfo& ForDynamicType(const std::type_info& type) { return Entry(type); }
  // Gives an entry its data name and makes it findable; asserts that names stay unique.
  static void Publish(TypeInfo& info, std::string name);
  static std::vector<const TypeInfo*> All();
  // The registered name closest to `name` among those accepted by `filter` (for "did you
  // mean"), or an empty string.
  static std::string Nearest(std::string_view name, const std::function<bool(const TypeInfo&)>& filter = {});
};

// Edit distance between two names, for suggestions in error messages.
std::size_t EditDistance(std::string_view a, std::string_view b);
// The candidate closest to `name`, or empty when none is reasonably close.
std::string NearestOf(std::string_view name, const std::vector<std::string>& candidates);
// The end of an "unknown name" message: `, did you mean "NEAREST"?`, or nothing without one.
inline std::string DidYouMean(const std::string& nearest) {
  return nearest.empty() ? std::string() : ", did you mean \"" + nearest + "\"?";
}

}  // namespace engine
