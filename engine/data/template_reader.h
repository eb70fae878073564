// Builds a template's prototype from its JSON document, in two passes: first the objects
// and components (and the nested template instances, copied from their own prototypes),
// then every field, so that object paths can point anywhere in the finished tree.
//
// A node is either a plain object:
//   {"name", "tag", "layer", "active", "position", "rotation", "scale",
//    "components": [{"type": "Door", "enabled": true, <fields>}], "children": [<node>]}
// or an instance of another template with the designer's changes:
//   {"template": "doors/door", "name", ..., "position", ...,
//    "removed": ["Model"],                         paths in the other template
//    "added": [{"parent": ".", "node": <node>}],
//    "changes": [{"object": "Frame", "active": false},
//                {"object": ".", "component": "Door", "index": 0, "enabled": true, "fields": {...}},
//                {"object": ".", "addComponent": {"type": ..., <fields>}},
//                {"object": ".", "removeComponent": "Door", "index": 0}]}
#pragma once

#include <string>
#include <vector>

#include "engine/data/data_error.h"
#include "engine/types/json_fwd.h"

namespace engine {

class AssetDatabase;
class GameObject;
class Scene;
class Template;

// Reserved keys of a node, so that a typo gets a suggestion.
const std::vector<std::string>& PlainNodeKeys();
const std::vector<std::string>& InstanceNodeKeys();

class TemplateReader {
 public:
  TemplateReader(AssetDatabase& db, Scene& prototypes) : db_(db), prototypes_(prototypes) {}
  // Builds `target` from its document; errors go into the template (and to `errors`).
  void Build(Template& target, const Json& document, const std::string& file, std::vector<DataError>& errors);

 private:
  AssetDatabase& db_;
  Scene& prototypes_;
};

}  // namespace engine
