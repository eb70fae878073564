// A component that writes every lifecycle moment it sees into a shared journal, so tests
// can check the exact order of hooks across objects and frames.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace test {

struct Journal {
  std::vector<std::string> lines;
  void Add(std::string line) { lines.push_back(std::move(line)); }
  std::vector<std::string> Take() {
    auto out = std::move(lines);
    lines.clear();
    return out;
  }
};

class Recorder : public engine::Component {
 public:
  Journal* journal = nullptr;
  std::string label;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    if (journal) journal->Add(label + "." + what);
  }
};

// Adds a recorder before the object takes part in the lifecycle, so Awake is recorded too.
inline Recorder& AddRecorder(engine::GameObject& object, Journal& journal, std::string label) {
  object.SetActive(false);
  auto& r = object.AddComponent<Recorder>();
  r.journal = &journal;
  r.label = std::move(label);
  object.SetActive(true);
  return r;
}

}  // namespace test
