// One problem found in a data file, located by file and JSON path.
#pragma once

#include <string>

namespace engine {

struct DataError {
  std::string file;      // "levels/level-02.json"
  std::string jsonPath;  // "/root/children/3/components/0/fightingStyle"
  std::string message;   // what is wrong, and what was expected

  // "FILE: JSON-PATH: message", the form every tool and the game print.
  std::string Format() const { return file + ": " + jsonPath + ": " + message; }
};

}  // namespace engine
