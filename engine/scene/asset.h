// Asset: a designer-made data object loaded from one file in the data folder (a fighting
// style, a channel, a variable, a template). Its name is the file's name, its path the
// file's path without extension ("styles/karate").
#pragma once

#include <string>

#include "engine/scene/object.h"

namespace engine {

class DataSource;

class Asset : public Object {
 public:
  const std::string& Path() const { return path_; }
  // Sets the path and, from its last part, the name.
  void SetPath(std::string path);
  // Called once every asset of the folder is loaded and its fields are set, with the folder
  // (for assets that name files of their own: sounds, images). Returns a problem to report,
  // or an empty string.
  virtual std::string OnLoaded(const DataSource& /*source*/) { return {}; }

 private:
  std::string path_;
};

}  // namespace engine
