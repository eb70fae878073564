// An authoring session on one template: the template is copied into an edit-mode scene,
// designers' operations run on the copy (building a track, filling an enemy grid), every
// component is validated as an editor would after an edit, and the result is saved back
// in place of the template's file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/types/json_fwd.h"

namespace engine {

class AssetDatabase;
class GameObject;
class Scene;
class Template;

class EditSession {
 public:
  EditSession(AssetDatabase& db, Template& target, uint64_t seed = 1);
  ~EditSession();

  // Calls `operation` of the `component` type on the object at `objectPath`, with `argument`
  // (JSON, read as the operation's argument type) or none. Returns the problems, empty when
  // the call was made.
  std::vector<std::string> Invoke(const std::string& objectPath, const std::string& component,
                                  const std::string& operation, const Json* argument);
  // Runs every component's editor validation (stylized objects rebuild their models).
  void Validate();
  // The template's text as it would be saved now.
  std::string Text() const;
  // Writes it back to the template's file; false when the source cannot be written.
  bool Save();

 private:
  AssetDatabase& db_;
  Template& target_;
  std::unique_ptr<Scene> scene_;
  Ref<GameObject> root_;
};

}  // namespace engine
