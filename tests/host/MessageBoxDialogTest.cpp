// The desktop message dialog: drawn over the running scene with its title and text, closed
// by its OK button, kept over the game when the scene changes, and every message recorded.
#include "MessageBoxDialog.h"
#include "ScenarioRunner.h"
#include "SceneQuery.h"

#include "AssetPaths.h"

#include "HeadlessFixture.h"

#include <engine/FileUtils.h>
#include <engine/Label.h>
#include <engine/Scene.h>

#include <thread>

namespace {

class MessageBoxDialogTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths(AssetPaths::searchPaths());
    }
};

std::string textOf(engine::Node* root, const std::string& path) {
    auto* text = dynamic_cast<engine::Label*>(root ? root->findNode(path) : nullptr);
    return text ? text->getString() : "<none>";
}

TEST_F(MessageBoxDialogTest, ShowsOverTheSceneAndClosesWithItsOkButton) {
    MessageBoxDialog dialog;
    dialog.show("通信に失敗しました。");
    dialog.show("二つ目");
    step(1);
    ASSERT_EQ(dialog.getOpenCount(), 2u);
    engine::Node* layer = scene()->getChildByName("message_boxes");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), INT_MAX);
    ASSERT_EQ(layer->getChildrenCount(), 2u);
    engine::Node* front = layer->getChildren().back();
    EXPECT_EQ(textOf(front, "//title"), MessageBoxDialog::kTitle);
    EXPECT_EQ(textOf(front, "//text"), "二つ目");
    EXPECT_TRUE(logs().contains("message box: 通信に失敗しました。"));

    // The front-most OK button is the one a tap reaches: it closes the newest box.
    ScenarioRunner runner(ScenarioRunner::Context{});
    engine::Vec2 at;
    advance(0.5); // the boxes have scaled in
    ASSERT_TRUE(SceneQuery::findTouchPoint(front, MessageBoxDialog::kOkButton, at));
    runner.tap(at);
    ASSERT_EQ(dialog.getOpenCount(), 1u);
    EXPECT_EQ(textOf(layer->getChildren().back(), "//text"), "通信に失敗しました。");
    runner.tap(at);
    EXPECT_EQ(dialog.getOpenCount(), 0u);
    EXPECT_EQ(dialog.getMessages(), (std::vector<std::string>{"通信に失敗しました。", "二つ目"}));
}

TEST_F(MessageBoxDialogTest, FollowsTheGameToTheNextSceneAndTakesMessagesFromOtherThreads) {
    MessageBoxDialog dialog;
    std::thread([&dialog] { dialog.show("from the ad SDK"); }).join();
    EXPECT_EQ(dialog.getMessages().size(), 1u); // recorded at once
    EXPECT_EQ(dialog.getOpenCount(), 0u);       // drawn on the main thread
    step(1);
    EXPECT_EQ(dialog.getOpenCount(), 1u);
    engine::Scene* next = engine::Scene::create();
    runScene(next);
    step(1);
    engine::Node* layer = next->getChildByName("message_boxes");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    dialog.closeFront();
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

} // namespace
