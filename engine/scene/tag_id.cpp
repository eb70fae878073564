#include "engine/scene/tag_id.h"

#include <deque>
#include <unordered_map>

namespace engine {

namespace {

struct TagTable {
  // A deque keeps every name where it is as the table grows: Name() hands out references.
  std::deque<std::string> names{std::string(TagId::UNTAGGED)};
  std::unordered_map<std::string_view, uint32_t> ids{{names.front(), 0}};
};

TagTable& Table() {
  static TagTable table;
  return table;
}

}  // namespace

TagId::TagId(std::string_view name) {
  TagTable& t = Table();
  auto it = t.ids.find(name);
  if (it != t.ids.end()) {
    id_ = it->second;
    return;
  }
  id_ = static_cast<uint32_t>(t.names.size());
  t.ids.emplace(t.names.emplace_back(name), id_);
}

std::optional<TagId> TagId::Find(std::string_view name) {
  const TagTable& t = Table();
  auto it = t.ids.find(name);
  if (it == t.ids.end()) return std::nullopt;
  return TagId(it->second);
}

const std::string& TagId::Name() const { return Table().names[id_]; }

}  // namespace engine
