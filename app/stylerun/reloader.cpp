/*
 * Watches the data folder and, when files change, rereads them and rebuilds the level in play if
 * the change can show in it. BeforeFrame and CheckNow both lead to Apply, which rereads, reports
 * problems and decides whether ReloadLevel is needed. ReloadLevel swaps the level object at once
 * but leaves the level-loaded event to the next BeforeFrame. Files stay pending until a reread
 * succeeds without errors.
 */
#include "app/stylerun/reloader.h"

#include <algorithm>
#include <unordered_set>

#include "app/stylerun/game_session.h"
#include "engine/core/log.h"
#include "engine/data/asset_database.h"
#include "engine/data/template.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/types/type_info.h"
#include "engine/ui/text.h"
#include "game/levels/level_loader_async.h"

namespace app {

namespace {

using Verdane::LevelManager::LevelLoaderAsync;

LevelLoaderAsync* Loader(const engine::Scene& scene) { return scene.FindObjectOfType<LevelLoaderAsync>(true); }

// Null when there is no loader, no variable to hold the level, or no level in it at the moment.
engine::GameObject* LevelInPlay(const LevelLoaderAsync* loader) {
  if (!loader || !loader->currentLevelObject) return nullptr;
  return dynamic_cast<engine::GameObject*>(loader->currentLevelObject->GetValue().Get());
}

// Every asset `level` reaches through the fields of its objects and of the assets they
// name, templates' trees included: a change to any template among them shows in the level.
class Reach {
 public:
  explicit Reach(const engine::Template& level) { Visit(level); }
  bool Contains(const engine::Object& asset) const { return seen_.count(&asset) > 0; }

 private:
  void Visit(const engine::Object& object) {
    // A work list with `seen_` marked on pushing: each asset is queued once, so assets that refer
    // to each other in a circle still end the walk.
    std::vector<const engine::Object*> todo{&object};
    seen_.insert(&object);
    while (!todo.empty()) {
      const engine::Object* next = todo.back();
      todo.pop_back();
      // A template's references sit in the components of its object tree, so the tree is walked;
      // other assets are read through their own fields.
      if (auto* t = dynamic_cast<const engine::Template*>(next)) {
        if (const engine::GameObject* root = t->Root()) Tree(*root, todo);
      } else {
        Fields(*next, todo);
      }
    }
  }
  void Tree(const engine::GameObject& object, std::vector<const engine::Object*>& todo) {
    for (const auto& component : object.Components()) Fields(*component, todo);
    for (const engine::Transform* child : object.GetTransform().Children()) Tree(child->GetGameObject(), todo);
  }
  void Fields(const engine::Object& owner, std::vector<const engine::Object*>& todo) {
    for (const engine::FieldInfo* field : owner.Type().AllFields()) {
      if (!field->HasRefs()) continue;
      field->type->VisitRefs(const_cast<void*>(field->Address(&owner)), [&](engine::ObjectHandle& handle) {
        const engine::Object* target = engine::Object::Resolve(handle);
        // References to things that are not assets, or that resolve to nothing, are dropped here.
        if (dynamic_cast<const engine::Asset*>(target) && seen_.insert(target).second) todo.push_back(target);
      });
    }
  }

  std::unordered_set<const engine::Object*> seen_;
};

}  // namespace

Reloader::Reloader(GameSession& session, std::filesystem::path dataDir)
    : session_(session), watcher_(std::move(dataDir)) {}

void Reloader::BeforeFrame(float seconds) {
  // The event is raised before the watcher is asked, so a reload made later in this same call is
  // announced only by the next one.
  if (announce_) {
    announce_ = false;
    if (LevelLoaderAsync* loader = Loader(session_.Driver().GetScene())) {
      if (EventChannel<>* loaded = loader->onLevelLoaded.Get()) loaded->Raise();
    }
  }
  std::vector<std::string> changed = watcher_.Advance(seconds);
  if (!changed.empty()) Apply(changed);
}

void Reloader::CheckNow() {
  std::vector<std::string> changed = watcher_.CheckNow();
  if (!changed.empty()) Apply(changed);
}

void Reloader::Apply(const std::vector<std::string>& files) {
  // Files of a failed reread are tried again with the next change. If A fails and then B is saved,
  // both are reread together, so a fix in B can also clear an error in A.
  pending_.insert(files.begin(), files.end());
  engine::RereadResult result = session_.Data().Reread({pending_.begin(), pending_.end()});
  problems_.clear();
  for (const engine::DataError& e : result.errors) {
    problems_.push_back(e.Format());
    engine::Log::Warning("not reloaded: " + problems_.back());
  }
  // Called on success too, since an empty problem list is what hides the display again.
  ShowProblems();
  if (!problems_.empty()) return;
  pending_.clear();
  const engine::GameObject* level = LevelInPlay(Loader(session_.Driver().GetScene()));
  auto* played = level ? dynamic_cast<const engine::Template*>(level->SourceTemplate().Get()) : nullptr;
  if (!played) return;
  auto changedTemplate = [](const engine::Asset* asset) { return dynamic_cast<const engine::Template*>(asset); };
  auto levelItself = [played](const engine::Asset* asset) { return asset == played; };
  // The level's own file (or one it copies) changed: no need to look further.
  if (std::any_of(result.changed.begin(), result.changed.end(), levelItself)) return ReloadLevel();
  // Changes to assets other than templates never rebuild the level, and the walk in Reach is made
  // only when some other template changed.
  if (std::none_of(result.changed.begin(), result.changed.end(), changedTemplate)) return;
  Reach reach(*played);
  for (const engine::Asset* asset : result.changed) {
    if (changedTemplate(asset) && reach.Contains(*asset)) return ReloadLevel();
  }
}

void Reloader::ReloadLevel() {
  engine::Scene& scene = session_.Driver().GetScene();
  LevelLoaderAsync* loader = Loader(scene);
  engine::GameObject* old = LevelInPlay(loader);
  auto* level = old ? dynamic_cast<engine::Template*>(old->SourceTemplate().Get()) : nullptr;
  // Checked before anything is destroyed, so a level that cannot be rebuilt stays in play.
  if (!level || !level->IsValid()) return;
  // The parent must be read now, because `old` is gone after DestroyImmediate.
  engine::Transform* parent = old->GetTransform().Parent();
  // Between frames nothing walks the scene, so the old level goes at once and the new one
  // never shares a frame with it.
  scene.DestroyImmediate(*old);
  engine::GameObject& rebuilt = level->Instantiate(scene, parent);
  // From here LevelInPlay finds the new object, which the next reload depends on.
  loader->currentLevelObject->SetValue(&rebuilt);
  announce_ = true;
  ++reloads_;
  engine::Log::Info("reloaded " + level->Path());
}

void Reloader::ShowProblems() {
  engine::Transform* display = nullptr;
  for (engine::GameObject* root : session_.Driver().GetScene().Roots()) {
    if ((display = root->GetTransform().Find(PROBLEM_DISPLAY))) break;
  }
  // Without a display in the scene, the problems still reach the log and `problems_`.
  if (!display) return;
  if (auto* text = display->GetGameObject().GetComponentInChildren<engine::Text>(true)) {
    std::string shown = "Not reloaded:";
    int count = static_cast<int>(problems_.size());
    for (int i = 0; i < count && i < SHOWN_PROBLEMS; ++i) shown += "\n" + problems_[static_cast<std::size_t>(i)];
    // With a limit of 3 and 5 problems, three are listed, followed by "(2 more)".
    if (count > SHOWN_PROBLEMS) shown += "\n(" + std::to_string(count - SHOWN_PROBLEMS) + " more)";
    text->SetText(std::move(shown));
  }
  display->GetGameObject().SetActive(!problems_.empty());
}

}  // namespace app
