/*
 * Builds the text paths that name objects in a template and suggests the nearest one for a path
 * that was not found. Both uses go through the same Step, so a suggested path is spelled as a
 * saved one would be.
 */
#include "engine/data/object_paths.h"

#include <vector>

#include "engine/scene/transform.h"
#include "engine/types/type_registry.h"

namespace engine {

namespace {

// Two children called "Wheel" give "Wheel[0]" and "Wheel[1]", a single "Door" stays "Door", and a
// single "Slot[2]" becomes "Slot[2][0]". The child must have a parent.
std::string Step(const Transform& child) {
  const Transform* parent = child.Parent();
  const std::string& name = child.Name();
  int index = 0;
  int same = 0;
  for (const Transform* sibling : parent->Children()) {
    if (sibling->Name() != name) continue;
    if (sibling == &child) index = same;
    ++same;
  }
  // A name that itself ends in "]" is always indexed, so it can never be misread.
  bool needsIndex = same > 1 || (!name.empty() && name.back() == ']');
  return needsIndex ? name + "[" + std::to_string(index) + "]" : name;
}

void CollectPaths(const Transform& t, const std::string& prefix, std::vector<std::string>& out) {
  for (const Transform* child : t.Children()) {
    std::string path = prefix.empty() ? Step(*child) : prefix + "/" + Step(*child);
    out.push_back(path);
    CollectPaths(*child, path, out);
  }
}

}  // namespace

bool IsBelow(const Transform& root, const Transform& object) { return object.IsChildOf(root); }

std::string PathBelow(const Transform& root, const Transform& object) {
  if (&object == &root) return ".";
  std::vector<std::string> steps;
  for (const Transform* t = &object; t && t != &root; t = t->Parent()) {
    // Reaching a parentless object that is not the root means the object lies elsewhere. The check
    // comes before Step, which reads the parent's children.
    if (!t->Parent()) return {};
    steps.push_back(Step(*t));
  }
  std::string path;
  // The steps were gathered from the object upwards, so they are joined in reverse.
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += *it;
  }
  return path;
}

std::string NearestPath(const Transform& root, std::string_view path) {
  std::vector<std::string> paths;
  CollectPaths(root, "", paths);
  return NearestOf(path, paths);
}

}  // namespace engine
