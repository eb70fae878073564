// SingletonDataAsset<T>: a data-asset base that gives T one shared instance, reached
// explicitly through Instance(assets): the first loaded asset of type T, in path order. Nothing
// is ever created; with none loaded it answers nothing and looks again on the next read.
//
//   class GameSettings : public Verdane::Utility::SingletonDataAsset<GameSettings> { ... };
//   ENGINE_REGISTER(GameSettings, engine::Asset)
//   if (GameSettings* settings = GameSettings::Instance(database)) ...
#pragma once

#include <type_traits>

#include "engine/data/asset_database.h"
#include "engine/scene/asset.h"
#include "engine/scene/ref.h"

namespace Verdane::Utility {

template <class T>
class SingletonDataAsset : public engine::Asset {
 public:
  static T* Instance(const engine::AssetDatabase& assets) {
    static_assert(std::is_base_of_v<SingletonDataAsset<T>, T>, "T derives from SingletonDataAsset<T>");
    if (!_instance) {
      for (engine::Asset* asset : assets.All()) {
        if (T* found = dynamic_cast<T*>(asset)) {
          _instance = found;
          break;
        }
      }
    }
    return _instance.Get();
  }

 protected:
  SingletonDataAsset() = default;

 private:
  static inline engine::Ref<T> _instance;
};

}  // namespace Verdane::Utility
