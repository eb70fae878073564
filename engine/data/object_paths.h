// Paths of objects inside a template: names from the template's root joined by '/', with
// "[n]" picking the n-th of several children of the same name; the root itself is ".".
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Transform;

// The path of `object` below `root`, or nullopt-like empty string when it is not below it.
std::string PathBelow(const Transform& root, const Transform& object);
bool IsBelow(const Transform& root, const Transform& object);
// The existing path nearest to `path` below `root`, for "did you mean" (empty if none is close).
std::string NearestPath(const Transform& root, std::string_view path);

}  // namespace engine
