#include "app/stylerun_data/preview_loader.h"

#include <algorithm>
#include <map>

#include "app/stylerun_data/commands.h"
#include "engine/data/json_text.h"
#include "engine/data/template.h"
#include "engine/types/json.h"
#include "game/shared/shared_list.h"

namespace tool {

namespace {

// Each round of leaving parts out can bring to light problems the first hid (a reference to
// an object that was left out); a level is given up after this many.
constexpr int MAX_ROUNDS = 16;

bool IsNumber(const std::string& text) {
  return !text.empty() && text.size() < 9 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> Tokens(const std::string& pointer) {
  std::vector<std::string> tokens;
  std::size_t at = 1;
  while (at <= pointer.size() && !pointer.empty()) {
    std::size_t next = pointer.find('/', at);
    tokens.push_back(pointer.substr(at, next == std::string::npos ? std::string::npos : next - at));
    if (next == std::string::npos) break;
    at = next + 1;
  }
  return tokens;
}

// Later array elements first, so leaving one out does not move the others still to go.
bool After(const std::string& a, const std::string& b) {
  std::vector<std::string> ta = Tokens(a);
  std::vector<std::string> tb = Tokens(b);
  for (std::size_t i = 0; i < std::min(ta.size(), tb.size()); ++i) {
    if (ta[i] == tb[i]) continue;
    if (IsNumber(ta[i]) && IsNumber(tb[i])) return std::stoi(ta[i]) > std::stoi(tb[i]);
    return ta[i] > tb[i];
  }
  return ta.size() > tb.size();
}

bool Inside(const std::string& inner, const std::string& outer) {
  return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 && inner[outer.size()] == '/';
}

// The part of the document a problem names: the element at its path, or the nearest one
// above it that exists (a field missing from an object names the object); a bad type or
// template names what it is the type of. Empty when that would be the whole level.
std::string NamedPart(const engine::Json& doc, const std::string& path) {
  try {
    engine::Json::json_pointer at(path);
    while (!at.empty() && !doc.contains(at)) at = at.parent_pointer();
    // Without its type or template, a component or an object is nothing to draw.
    if (!at.empty() && (at.back() == "type" || at.back() == "template")) at = at.parent_pointer();
    std::string text = at.to_string();
    return Tokens(text).size() >= 2 ? text : std::string();
  } catch (const engine::Json::exception&) {
    return {};
  }
}

// Leaves out of each file the parts its problems name; false when nothing could be.
bool LeaveOut(engine::MemorySource& source, const std::vector<engine::DataError>& problems) {
  std::map<std::string, std::vector<std::string>> pathsByFile;
  for (const engine::DataError& e : problems) pathsByFile[e.file].push_back(e.jsonPath);
  bool changed = false;
  for (auto& [file, paths] : pathsByFile) {
    std::optional<std::string> text = source.Read(file);
    if (!text) continue;
    engine::ParseFailure failure;
    std::optional<engine::Json> doc = engine::ParseJson(*text, failure);
    if (!doc) continue;
    std::vector<std::string> parts;
    for (const std::string& path : paths) {
      if (std::string part = NamedPart(*doc, path); !part.empty()) parts.push_back(part);
    }
    std::sort(parts.begin(), parts.end(), After);
    parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
    std::erase_if(parts, [&parts](const std::string& p) {
      return std::any_of(parts.begin(), parts.end(), [&p](const std::string& outer) { return Inside(p, outer); });
    });
    for (const std::string& part : parts) {
      engine::Json::json_pointer at(part);
      engine::Json& parent = doc->at(at.parent_pointer());
      if (parent.is_object()) {
        parent.erase(at.back());
      } else {
        parent.erase(static_cast<std::size_t>(std::stoul(at.back())));
      }
      changed = true;
    }
    if (!parts.empty()) source.Set(file, engine::WriteJson(*doc));
  }
  return changed;
}

// What keeps the template at `path` from being built: its own problems, or, when the file
// gave no template at all, the database's problems with that file.
std::vector<engine::DataError> ProblemsOf(const engine::AssetDatabase& db, const std::string& path) {
  if (const auto* t = db.Find<engine::Template>(path); t && !t->Errors().empty()) return t->Errors();
  std::vector<engine::DataError> out;
  for (const engine::DataError& e : db.Errors()) {
    if (e.file == path + ".json") out.push_back(e);
  }
  return out;
}

// The level's template path, or nullopt with the reason.
std::optional<std::string> ResolveLevel(const engine::AssetDatabase& db, const engine::MemorySource& source,
                                        const std::string& dataDir, const std::string& level, std::string* error) {
  std::string path = level;
  if (IsNumber(level)) {
    const auto* set = db.Find<SharedList<engine::Object>>(LEVEL_SET);
    if (!set) {
      *error = "no level set \"" + std::string(LEVEL_SET) + "\" in " + dataDir + " to take level " + level + " from";
      return std::nullopt;
    }
    int index = std::stoi(level);
    if (index < 1 || index > set->Count()) {
      *error = "level " + level + " is outside the level set \"" + LEVEL_SET + "\" (" + std::to_string(set->Count()) +
               " levels, 1 to " + std::to_string(set->Count()) + ")";
      return std::nullopt;
    }
    const auto* entry = dynamic_cast<const engine::Template*>((*set)[index - 1].Get());
    if (!entry) {
      *error = "entry " + level + " of the level set \"" + LEVEL_SET + "\" is not a level template";
      return std::nullopt;
    }
    return entry->Path();
  }
  if (path.size() > 5 && path.ends_with(".json")) path.resize(path.size() - 5);
  if (!source.Read(path + ".json")) {
    *error = "no level \"" + path + "\" in " + dataDir;
    return std::nullopt;
  }
  if (db.Find(path) && !db.Find<engine::Template>(path)) {
    *error = "\"" + path + "\" in " + dataDir + " is not a level template";
    return std::nullopt;
  }
  return path;
}

}  // namespace

std::optional<PreviewLevel> LoadPreviewLevel(const std::string& dataDir, const std::string& level, std::string* error) {
  if (!IsDirectory(dataDir)) {
    *error = "no data folder \"" + dataDir + "\"";
    return std::nullopt;
  }
  PreviewLevel out;
  out.source = std::make_unique<engine::MemorySource>();
  engine::DirectorySource disk(dataDir);
  for (const std::string& file : disk.List()) {
    if (std::optional<std::string> text = disk.Read(file)) out.source->Set(file, std::move(*text));
  }
  out.db = std::make_unique<engine::AssetDatabase>();
  out.db->Load(*out.source);
  std::optional<std::string> path = ResolveLevel(*out.db, *out.source, dataDir, level, error);
  if (!path) return std::nullopt;
  out.path = *path;

  auto note = [&out](const std::vector<engine::DataError>& found) {
    for (const engine::DataError& e : found) {
      if (std::find(out.problems.begin(), out.problems.end(), e.Format()) == out.problems.end()) out.problems.push_back(e.Format());
    }
  };
  std::vector<engine::DataError> problems = ProblemsOf(*out.db, out.path);
  note(problems);
  for (int round = 0; !problems.empty() && round < MAX_ROUNDS; ++round) {
    if (!LeaveOut(*out.source, problems)) break;
    out.db = std::make_unique<engine::AssetDatabase>();
    out.db->Load(*out.source);
    problems = ProblemsOf(*out.db, out.path);
    note(problems);
  }
  const auto* built = out.db->Find<engine::Template>(out.path);
  out.root = built && built->IsValid() ? built->Root() : nullptr;
  return out;
}

}  // namespace tool
