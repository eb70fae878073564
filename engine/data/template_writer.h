// Writes a template's object tree back as JSON, the inverse of TemplateReader. Objects that
// are instances of other templates are written as such, with only the designer's changes
// against that template, so a level stays small and follows later edits of its doors,
// enemies and track pieces.
#pragma once

#include "engine/types/json_fwd.h"

namespace engine {

class GameObject;
class Template;
class Transform;

class TemplateWriter {
 public:
  // The root node of a template whose tree is `root`: plain, or an instance of `base`.
  Json Root(const GameObject& root, const Template* base);

 private:
  Json Node(const GameObject& object);
  Json PlainNode(const GameObject& object);
  Json InstanceNode(const GameObject& object, const Template& base);
  void Diff(const GameObject& object, const GameObject& original, const Transform& instanceRoot,
            const Transform& originalRoot, Json& removed, Json& added, Json& changes);
  void DiffComponents(const GameObject& object, const GameObject& original, const Transform& instanceRoot,
                      const Transform& originalRoot, const std::string& path, Json& changes);
  Json ComponentNode(const class Component& component);

  const Transform* fileRoot_ = nullptr;
};

}  // namespace engine
