/*
 * Edits a level template through an edit session, by calling a component's reflected operations by
 * name, and checks what reaches the data source. The path runs from a memory source into a
 * database, from there into a session on one template, and on Save back into the same source,
 * which a second database then loads to see the result. Operations come first, then Validate, then
 * Save, since validation builds objects that belong in the saved file. Calls that can't be made
 * come back as lists of problem texts.
 */
#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/edit_session.h"
#include "engine/data/template.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"
#include "engine/types/json.h"

namespace {

// An authoring tool in miniature: appends pieces from a template, and on validation
// rebuilds a marker child whose name follows a field, as a stylized object rebuilds its model.
class Builder : public engine::Component {
 public:
  engine::Ref<engine::Template> piece;
  std::string look = "plain";
  engine::Ref<engine::GameObject> model;
  void AddPiece() {
    if (!piece) return;
    // The count is taken before the new piece exists, so the first lands at z = 0 and the second
    // at 4.
    float z = 4.0f * static_cast<float>(Count());
    piece->Instantiate(GetScene(), &GetTransform()).GetTransform().SetLocalPosition({0, 0, z});
  }
  void SetLook(std::string value) { look = std::move(value); }
  int Count() const {
    int n = 0;
    // Looks at direct children by name, which leaves out the marker child as long as look isn't
    // "Piece".
    for (engine::Transform* t : GetTransform().Children()) n += t->Name() == "Piece" ? 1 : 0;
    return n;
  }
  void OnValidate() override {
    // Without this return each validation would replace a marker that is already right.
    if (model && model->Name() == look) return;
    // The old marker has to go first, or the object would keep one child for each look it has had.
    if (model) GetScene().DestroyImmediate(*model);
    model = GetScene().CreateObject(look, &GetTransform());
  }
  static void Reflect(engine::TypeBuilder<Builder>& type) {
    type.Field("piece", &Builder::piece)
        .Field("look", &Builder::look)
        .Field("model", &Builder::model, engine::FIELD_HIDDEN)
        .Operation("AddPiece", &Builder::AddPiece)
        .Operation("SetLook", &Builder::SetLook);
  }
};

}  // namespace

ENGINE_REGISTER_AS(Builder, engine::Component, "TestBuilder")

namespace {

const char* PIECE = R"({"type": "Template", "root": {"name": "Piece", "children": [{"name": "Hook"}]}})";
const char* LEVEL = R"({"type": "Template", "root": {"name": "Level", "children": [
  {"name": "Track", "components": [{"type": "TestBuilder", "piece": "pieces/piece"}]}]}})";

TEST(EditSessionTest, RunsAnOperationValidatesAndSavesTheTemplate) {
  engine::MemorySource source({{"pieces/piece.json", PIECE}, {"levels/one.json", LEVEL}});
  engine::AssetDatabase db;
  db.Load(source);
  ASSERT_TRUE(db.Errors().empty());
  {
    // The session is confined to this block, so it has ended before the source is read again.
    engine::EditSession session(db, *db.Find<engine::Template>("levels/one"));
    EXPECT_TRUE(session.Invoke("Track", "TestBuilder", "AddPiece", nullptr).empty());
    EXPECT_TRUE(session.Invoke("Track", "TestBuilder", "AddPiece", nullptr).empty());
    engine::Json look = "striped";
    EXPECT_TRUE(session.Invoke("Track", "TestBuilder", "SetLook", &look).empty());
    // SetLook merely stores the text; it is OnValidate, run from here, that makes the "striped"
    // marker. Saving before this would miss it.
    session.Validate();
    ASSERT_TRUE(session.Save());
  }
  engine::AssetDatabase reloaded;
  reloaded.Load(source);
  // The message is evaluated on failure alone, when there is an error at index 0 to format.
  ASSERT_TRUE(reloaded.Errors().empty()) << reloaded.Errors()[0].Format();
  engine::Transform& track = *reloaded.Find<engine::Template>("levels/one")->Root()->GetTransform().Find("Track");
  auto* builder = track.GetComponent<Builder>();
  EXPECT_EQ(builder->Count(), 2);
  ASSERT_TRUE(builder->model);
  EXPECT_EQ(builder->model->Name(), "striped");
  // Siblings share the name "Piece", so an index counted from zero picks one: [1] is the second,
  // placed at 4 * 1.
  EXPECT_EQ(track.Find("Piece[1]")->LocalPosition().z, 4.0f);
  EXPECT_NE(source.Read("levels/one.json")->find("\"template\": \"pieces/piece\""), std::string::npos)
      << "pieces are saved as instances of their template";
}

TEST(EditSessionTest, ReportsWhatCannotBeCalled) {
  engine::MemorySource source({{"pieces/piece.json", PIECE}, {"levels/one.json", LEVEL}});
  engine::AssetDatabase db;
  db.Load(source);
  engine::EditSession session(db, *db.Find<engine::Template>("levels/one"));
  struct Case {
    const char* object;
    const char* component;
    const char* operation;
    const char* problem;
  } cases[] = {
      {"Trak", "TestBuilder", "AddPiece", "did you mean \"Track\"?"},
      {"Track", "TestBuildr", "AddPiece", "did you mean \"TestBuilder\"?"},
      {".", "TestBuilder", "AddPiece", "object \".\" has no TestBuilder component"},
      {"Track", "TestBuilder", "AddPeace", "has no operation \"AddPeace\""},
  };
  for (const Case& c : cases) {
    auto problems = session.Invoke(c.object, c.component, c.operation, nullptr);
    ASSERT_EQ(problems.size(), 1u) << c.problem;
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
  }
  // A number where SetLook takes a string: the argument is checked and reported as a problem.
  engine::Json notAString = 3;
  auto problems = session.Invoke("Track", "TestBuilder", "SetLook", &notAString);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("expected a string"), std::string::npos);
}

}  // namespace
