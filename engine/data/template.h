// Template: an object tree loaded from a data file (a character model, a door, a level).
// Its prototype lives in the asset database's edit-mode scene, where no hook runs;
// Instantiate copies it into a scene.
#pragma once

#include <memory>
#include <vector>

#include "engine/data/data_error.h"
#include "engine/scene/asset.h"
#include "engine/scene/ref.h"
#include "engine/scene/tree_image.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

class Template final : public Asset {
 public:
  ~Template() override;

  // The prototype's root, or nullptr while the template is not built or when it is broken.
  // Read it only: copies come from the image taken of it when the template was built.
  GameObject* Root() const;
  bool IsValid() const { return Root() != nullptr && errors_.empty(); }
  // The problems that make the template unusable, in "FILE: PATH: message" form.
  const std::vector<DataError>& Errors() const { return errors_; }

  // Copies the prototype under `parent` (nullptr: the scene root), keeping the template's
  // own local placement. The template must be valid.
  GameObject& Instantiate(Scene& scene, Transform* parent = nullptr) const;

  // The template this one's root is an instance of (a variant), or nullptr.
  Template* RootBase() const { return rootBase_.Get(); }

 private:
  friend class AssetDatabase;
  friend class TemplateReader;
  void SetBuilt(GameObject* root, Template* rootBase, std::vector<DataError> errors);

  Ref<GameObject> root_;
  std::unique_ptr<TreeImage> image_;  // of the prototype, for Instantiate
  Ref<Template> rootBase_;
  std::vector<DataError> errors_;
};

}  // namespace engine
