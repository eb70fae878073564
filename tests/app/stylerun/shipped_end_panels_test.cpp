// The shipped end panels as the boot scene wires them: their buttons' captions move while
// held, and Retry goes through the shader transition.
#include <gtest/gtest.h>

#include <vector>

#include "app/stylerun/fresh_player.h"
#include "app/stylerun/game_session.h"
#include "engine/render/material.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/interface/button_pressed_displacement.h"
#include "game/interface/fade_manager_behaviour.h"
#include "game/shared/event_channel.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

TEST(ShippedEndPanels, EveryCaptionMovesDownWhileItsButtonIsHeld) {
  test::TempFolder folder;
  app::GameSession session(test::FreshPlayer(folder), nullptr, nullptr);
  ASSERT_TRUE(session.Booted()) << session.Problems().front();
  engine::Scene& scene = session.Driver().GetScene();
  auto displacements = scene.FindObjectsOfType<Verdane::ButtonPressedDisplacement>(/*includeInactive=*/true);
  ASSERT_GE(displacements.size(), 2u) << "the win and lose panels' buttons";
  for (Verdane::ButtonPressedDisplacement* d : displacements) d->GetGameObject().GetTransform().Parent()->GetGameObject().SetActive(true);
  session.Step(FRAME);  // their Start takes the resting positions

  for (Verdane::ButtonPressedDisplacement* d : displacements) {
    const std::string& name = d->GetGameObject().Name();
    auto* button = d->GetComponent<engine::Button>();
    engine::RectTransform* caption = d->textRect.Get();
    ASSERT_TRUE(button && caption) << name;
    const engine::Vec3 rest = caption->GetTransform().LocalPosition();
    button->Press();
    EXPECT_FLOAT_EQ(caption->GetTransform().LocalPosition().y, rest.y - static_cast<float>(d->offsetY)) << name;
    button->Cancel();
    EXPECT_FLOAT_EQ(caption->GetTransform().LocalPosition().y, rest.y) << name;
  }
  session.Quit();
}

// The retry covers the screen with the material-driven transition before the level is asked
// for again, and takes the cover away once play starts; a next level keeps the image fader.
TEST(ShippedEndPanels, RetryReloadsBehindTheShaderTransition) {
  test::TempFolder folder;
  app::GameSession session(test::FreshPlayer(folder), nullptr, nullptr);
  ASSERT_TRUE(session.Booted()) << session.Problems().front();
  engine::Scene& scene = session.Driver().GetScene();
  auto* transition = scene.FindObjectOfType<Verdane::Managers::FadeManagerBehaviour>(/*includeInactive=*/true);
  ASSERT_TRUE(transition && transition->fadeMaterial);
  engine::Material& material = *transition->fadeMaterial;
  const char* progress = Verdane::Managers::FadeManagerBehaviour::PROGRESS_PROPERTY;
  engine::Button* retry = nullptr;
  for (engine::Button* b : scene.FindObjectsOfType<engine::Button>(true)) {
    if (b->GetGameObject().Name() == "Retry Button") retry = b;
  }
  ASSERT_NE(retry, nullptr);

  std::vector<float> progressAtRequest;
  auto* request = session.Data().Find<EventChannel<int>>("channels/requestLevel");
  auto* started = session.Data().Find<EventChannel<>>("channels/OnGameplayStart");
  ASSERT_TRUE(request && started);
  auto requestId = request->AddListener([&](int) { progressAtRequest.push_back(material.GetFloat(progress)); });
  int starts = 0;
  auto startId = started->AddListener([&] { ++starts; });
  // The level is built on a loader thread: the frames it takes are not counted on.
  for (int i = 0; i < 600 && starts < 1; ++i) session.Step(FRAME);
  ASSERT_EQ(starts, 1);
  for (int i = 0; i < 30; ++i) session.Step(FRAME);
  EXPECT_EQ(material.GetFloat(progress), 0.0f) << "the transition covers a level that just started";

  progressAtRequest.clear();
  retry->GetGameObject().GetTransform().Parent()->GetGameObject().SetActive(true);  // the lose panel
  retry->Click();
  for (int i = 0; i < 60 && progressAtRequest.empty(); ++i) session.Step(FRAME);
  ASSERT_EQ(progressAtRequest.size(), 1u) << "Retry did not ask for the level again";
  EXPECT_EQ(progressAtRequest[0], 1.0f) << "the level was asked for before the screen was covered";
  for (int i = 0; i < 600 && starts < 2; ++i) session.Step(FRAME);
  ASSERT_EQ(starts, 2);
  for (int i = 0; i < 60; ++i) session.Step(FRAME);
  EXPECT_EQ(material.GetFloat(progress), 0.0f);
  EXPECT_FALSE(transition->GetComponentInChildren<engine::Image>(true)->GetGameObject().ActiveSelf());

  request->RemoveListener(requestId);
  started->RemoveListener(startId);
  session.Quit();
}

}  // namespace
