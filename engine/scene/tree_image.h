// TreeImage: an object tree laid out for copying. Instantiation reads the image, not the
// tree: the tree's objects, component lists and child lists lie in separate heap blocks
// scattered since loading, and following their pointers waits on memory at each step,
// while the image holds what a copy needs in a few arrays read front to back, in the
// order the copy makes the objects. References inside the tree are resolved once, when
// the image is taken, to the copy's own objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/quat.h"
#include "engine/core/vec3.h"
#include "engine/scene/ref.h"
#include "engine/scene/tag_id.h"

namespace engine {

class GameObject;
class TypeInfo;
struct FieldInfo;
class ValueType;

class TreeImage {
 public:
  // Takes the tree as it is now: a copy made later repeats it even if the tree changed since.
  explicit TreeImage(const GameObject& root);
  ~TreeImage();
  TreeImage(const TreeImage&) = delete;
  TreeImage& operator=(const TreeImage&) = delete;

  // A Ref field: kept and copied as its handle's bytes, remapped in place.
  static bool HoldsHandle(const FieldInfo& field);

 private:
  friend class Scene;

  static constexpr uint32_t NOT_A_TARGET = UINT32_MAX;

  // Objects in depth-first order, each before its children.
  struct Node {
    std::string name;
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale;
    std::optional<Vec3> eulerHint;
    Ref<Object> sourceTemplate;
    TagId tag;
    int layer = 0;
    uint32_t parent = 0;  // index of the parent node; unused for the root
    uint32_t components = 0;  // that many entries of `parts_`, after the Transform
    uint32_t children = 0;
    uint32_t target = NOT_A_TARGET;  // the first of two slots, the object's and its Transform's
    bool active = true;
  };
  // Components other than Transforms, node by node.
  struct Part {
    const TypeInfo* type = nullptr;
    uint32_t target = NOT_A_TARGET;
    bool enabled = true;
    bool refs = false;  // some field holds references to remap
    bool refsAtOnce = false;  // they name nothing made after this part
  };
  // A field value that is not plain bytes, kept as the ValueType made it.
  struct Value {
    const ValueType* type = nullptr;
    void* value = nullptr;
  };

  // An object of the tree, while the image is taken: which node or part it is.
  struct Member {
    ObjectHandle handle;
    uint32_t index = 0;
    uint32_t offset = 0;  // 1 for a Transform, the second of its object's slots
    bool node = false;
  };

  void Take(const GameObject& object, uint32_t parent, std::vector<Member>& members);

  std::vector<Node> nodes_;
  std::vector<Part> parts_;
  // The fields of every part in the order of its type's AllFields, plain values' and Refs'
  // bytes in `bytes_`, the others in `values_`.
  std::vector<std::byte> bytes_;
  std::vector<Value> values_;
  // For every reference the parts' values hold, in the order VisitRefs gives them: the slot
  // of the object it names inside the tree, or NOT_A_TARGET to keep it as it is; part by
  // part, those remapped at once and the others apart.
  std::vector<uint32_t> refsAtOnce_;
  std::vector<uint32_t> refsAfter_;
  uint32_t partsAfter_ = 0;  // parts with references remapped after the copy
  uint32_t targets_ = 0;  // slots a copy fills with its objects' handles
};

}  // namespace engine
