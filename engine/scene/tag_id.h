// TagId: an object's tag as a small id. Names are interned once (at load, or where code
// first names a tag), so two tags compare as two integers and copying one copies no text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class TagId {
 public:
  static constexpr const char* UNTAGGED = "Untagged";

  TagId() = default;  // "Untagged"
  // The tag of that name, made on first use. Like objects, tags are made on the main thread.
  explicit TagId(std::string_view name);
  // The tag of that name when one has been made: a lookup that never adds a name, for
  // queries by a name that may belong to no object.
  static std::optional<TagId> Find(std::string_view name);

  const std::string& Name() const;
  bool operator==(const TagId&) const = default;

 private:
  explicit TagId(uint32_t id) : id_(id) {}

  uint32_t id_ = 0;  // 0 is "Untagged"
};

}  // namespace engine
