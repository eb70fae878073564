/*
 * Ties a template to its prototype tree and hands out copies of it. SetBuilt stores the prototype
 * together with an image of it, and Instantiate copies from that image.
 */
#include "engine/data/template.h"

#include <cassert>

#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"

namespace engine {

Template::~Template() {
  // Destroys the prototype in whichever scene holds it; a root already gone reads as null and is
  // skipped.
  if (GameObject* root = root_.Get()) root->GetScene().DestroyImmediate(*root);
}

GameObject* Template::Root() const { return root_.Get(); }

GameObject& Template::Instantiate(Scene& scene, Transform* parent) const {
  assert(IsValid() && "instantiating a broken template: check IsValid() and report Errors()");
  GameObject& copy = scene.Instantiate(*image_, parent);
  copy.SetSourceTemplate(Ref<Object>(const_cast<Template*>(this)));
  return copy;
}

void Template::SetBuilt(GameObject* root, Template* rootBase, std::vector<DataError> errors) {
  root_ = root;
  // Without a root there is no image, which is why Instantiate must not run on a broken template.
  image_ = root ? std::make_unique<TreeImage>(*root) : nullptr;
  rootBase_ = rootBase;
  errors_ = std::move(errors);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::Template, engine::Asset, "Template")
