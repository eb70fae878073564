// PreferencesSaver: writes the preferences to storage when told, so a level wires "save at
// every change of level" as data (the engine also saves at exit).
#pragma once

#include "engine/scene/component.h"

class PreferencesSaver : public engine::Component {
 public:
  void Save();

  static void Reflect(engine::TypeBuilder<PreferencesSaver>& type);
};
