/*
 * Supplies the parts of Singleton<T> that need no template: the readable type name and the
 * shutdown warning.
 */
#include "game/utility/singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/log.h"

namespace Verdane::Utility {

std::string FullTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so free must release it.
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   &std::free);
  // If demangling fails, the raw type name is used.
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void WarnSingletonDestroyed(const std::type_info& type) {
  engine::Log::Warning("[Singleton] Instance '" + FullTypeName(type) + "' already destroyed. Returning null.");
}

}  // namespace Verdane::Utility
