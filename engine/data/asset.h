// Asset: a designer-made data object loaded from one file in the data folder (a fighting
// style, a channel, a variable, a template). Its name is the file's name, its path the
// file's path without extension ("styles/karate").
#pragma once

#include <string>

#include "engine/scene/object.h"

namespace engine {

class Asset : public Object {
 public:
  const std::string& Path() const { return path_; }
  // Sets the path and, from its last part, the name.
  void SetPath(std::string path);
  // Called once every asset of the folder is loaded and its fields are set.
  virtual void OnLoaded() {}

 private:
  std::string path_;
};

}  // namespace engine
