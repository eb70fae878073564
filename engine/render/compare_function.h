// CompareFunction: how a shader's depth (or stencil) test compares a fragment with what is
// already drawn, numbered as graphics APIs number them. Materials carry it as an integer
// property; the interface shader reads its depth comparison from INTERFACE_DEPTH_TEST.
#pragma once

namespace engine {

enum class CompareFunction {
  Disabled = 0,
  Never = 1,
  Less = 2,
  Equal = 3,
  LessEqual = 4,
  Greater = 5,
  NotEqual = 6,
  GreaterEqual = 7,
  Always = 8,
};

// The interface shader's integer property that picks its depth comparison.
inline constexpr const char* INTERFACE_DEPTH_TEST = "_UIDepthTest";

}  // namespace engine
