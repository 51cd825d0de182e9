// The share popup: the screenshot taken through the engine, the fever offers and their
// priority, the share alert's texts and native calls, and the desktop activity's share.
#include "Element/Share/PopupShare.h"
#include "AssetPaths.h"
#include "Data/GameData.h"
#include "Element/Share/PopupShareAlert.h"
#include "GameStateFixture.h"
#include "NativeExt/ShareNativeBridge.h"

#include "DesktopActivity.h"
#include "FreshTables.h"
#include "HeadlessFixture.h"

#include <engine/FileUtils.h>
#include <engine/JniHelper.h>
#include <engine/Label.h>
#include <engine/Layout.h>
#include <engine/NativeTextField.h>
#include <engine/OffscreenRenderer.h>
#include <engine/Sprite.h>
#include <engine/Texture2D.h>

#include <filesystem>
#include <mutex>
#include <thread>

namespace {

using game_fixture::kActivity;

// A fixture that fakes the activity's native methods and writes down the calls it gets. A test
// builds a popup with makePopup() or open(), taps its buttons, ends the share with answerShare(),
// then checks the recorded calls and the game state. The popup, the alert and the backdrop all
// live in the fixture's scene.
class PopupShareTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths(AssetPaths::searchPaths());
        engine::JniHelper::registerStaticMethod(
            kActivity, "getVerString", "()Ljava/lang/String;",
            [](const engine::JniHelper::Args&) { return engine::Value("1.2.0"); });
        // These fakes take the text and the picture's path and answer nothing, so a share stays
        // pending until answerShare() reports its end.
        for (const char* m : {"onShareTwitter", "onShareFacebook"})
            record(m, "(Ljava/lang/String;Ljava/lang/String;)V");
        // The first entry spells out std::pair because the list's element type is deduced from it;
        // the bare braces after it are then converted to that type.
        for (auto [m, sig] : {std::pair{"onSaveImageToPhotos", "(Ljava/lang/String;)V"},
                              {"setTextFieldString", "(Ljava/lang/String;)V"},
                              {"setTextFieldVisible", "(Z)V"},
                              {"deleteKeyboard", "()V"},
                              {"initTextField", "(FFFFLjava/lang/String;)V"}})
            record(m, sig);
        // The reply is read from fieldText at call time and does not follow setTextFieldString. A
        // test can therefore tell the text read back from the field from the text the alert put
        // into it.
        engine::JniHelper::registerStaticMethod(
            kActivity, "getTextFieldString", "()Ljava/lang/String;",
            [this](const engine::JniHelper::Args&) { return engine::Value(fieldText); });
        testing_support::useThisTestsDatabase();
        game = game_fixture::loadGame(tuning, 5);
        importShareWords();
        // The handler is static and would carry over from one test to the next, so it is cleared
        // here and again in TearDown.
        NativeExt::ShareNativeBridge::setCallFunc(nullptr);
        // No offer is open at the start; a test that needs one opens it before the popup is shown.
        game->canEvolutionFever = game->canNewTalkFever = game->canNewListenerFever = false;
        game->setDailyShareFlg(false);
        game->feverRequest = 0;

        // A room-coloured backdrop, so that the screenshot shows something.
        backdrop = engine::ui::Layout::create();
        backdrop->setContentSize(engine::Size(kDesignWidth, kDesignHeight));
        backdrop->setBackGroundColorType(engine::ui::Layout::kBackGroundColorType::kSolid);
        // The blue part, 184, is what ASecondOpeningShowsTheNewScreenshot looks for in its first
        // picture, so the two must change together.
        backdrop->setBackGroundColor(engine::Color3B(255, 216, 184));
        scene()->addChild(backdrop);
    }
    void TearDown() override {
        NativeExt::ShareNativeBridge::setCallFunc(nullptr);
        // The popup is let go before the base class tears down what it was built on.
        popup.reset();
        // The game state outlives the test: leave no offer or request behind.
        game->canEvolutionFever = game->canNewTalkFever = game->canNewListenerFever = false;
        game->feverRequest = 0;
        // The desktop's field lives for the process: the next test starts with it hidden.
        engine::NativeTextField::getInstance()->reset();
        HeadlessFixture::TearDown();
    }
    // Registers a fake that appends one line per call to calls, as the method's name followed by a
    // bar and the value for each string or bool. Arguments of other types are skipped:
    // initTextField's four floats leave no trace, and its line holds just the placeholder text.
    // The name is captured as a pointer, so pass a literal or something else that outlives the
    // registration.
    void record(const char* method, const char* signature) {
        engine::JniHelper::registerStaticMethod(
            kActivity, method, signature, [this, method](const engine::JniHelper::Args& args) {
                std::string line = method;
                for (const auto& a : args) {
                    // An empty string still adds its bar, so a call with empty text reads
                    // "setTextFieldString|" and differs from a call without arguments.
                    if (auto* s = std::get_if<std::string>(&a))
                        line += "|" + *s;
                    else if (auto* b = std::get_if<bool>(&a))
                        line += *b ? "|true" : "|false";
                }
                // A native call may arrive on a thread other than the test's, so adding to the
                // list and copying from it in callsTo() take the same lock.
                std::lock_guard<std::mutex> lock(callsMutex);
                calls.push_back(line);
                return engine::Value();
            });
    }
    // Returns copies of the recorded lines for one method, in call order; the result is empty if
    // it was not called.
    std::vector<std::string> callsTo(const std::string& method) {
        std::lock_guard<std::mutex> lock(callsMutex);
        std::vector<std::string> out;
        // Comparing with the bar included keeps out methods whose names merely begin with this
        // one. A call without recorded arguments, such as deleteKeyboard, has no bar and is caught
        // by the equality test.
        for (const auto& c : calls)
            if (c.compare(0, method.size() + 1, method + "|") == 0 || c == method)
                out.push_back(c);
        return out;
    }
    void importShareWords() {
        using namespace master_fixture;
        // The DAO is asked for its database path so that the rows land in the file the game reads.
        // Rows 12, 13 and 15, joined by spaces, make up the Twitter text that
        // TwitterStartsWithTheThreeWordsAndFacebookEmpty expects; row 14 must not show up there.
        sqliteDAO* msg = sqliteDAO::getInstance(sqliteDAO::kTable::word_message);
        importDocument(kMasterType::word,
                       document({table("word_message", {{"id", kKey}, {"message", kText}},
                                       {{"12", quoted("ハルのお世話中！")},
                                        {"13", quoted("#ハルの部屋")},
                                        {"14", quoted("(unused)")},
                                        {"15", quoted("https://example.test/app")}})}),
                       msg->getDBPath());
    }
    /// Creates the popup as the owners do: its layout node, centred and hidden, in the scene.
    PopupShare* makePopup() {
        // The scene holds the layout node but not the popup object, so this reference is what
        // keeps the popup alive after the frame's pool is drained.
        popup = engine::RefPtr<PopupShare>(PopupShare::create());
        engine::Node* csb = popup->getCsb();
        csb->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        csb->setPosition(kDesignWidth / 2, kDesignHeight / 2);
        csb->setVisible(false);
        // The high z-order puts the popup in front of the backdrop, which is added with the
        // default order.
        scene()->addChild(csb, 19);
        return popup.get();
    }
    /// Opens the popup and waits for the capture and the in-animation.
    PopupShare* open(bool inMain = false) {
        // A popup made earlier is reused, so a test can set closeCallback before opening, and a
        // second open() shows the same popup again.
        PopupShare* p = popup ? popup.get() : makePopup();
        // This has to be set before show(), because the daily offer counts only when the popup is
        // opened in the room.
        p->setIsInMain(inMain);
        p->show(scene());
        advance(1.0);
        return p;
    }
    engine::Sprite* capture() {
        return dynamic_cast<engine::Sprite*>(popup->getCsb()->findNode("//capture_sample_1"));
    }
    engine::Node* balloon() { return popup->getCsb()->findNode("//baloon_popup_share"); }
    // Half the content size is the middle in the node's own coordinates, whatever its anchor
    // point: a node of 100 by 40 gives (50, 20), which is then converted to world space for tap().
    engine::Vec2 centreOf(engine::Node* n) {
        engine::Size s = n->getContentSize();
        return n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    void tapButton(const char* name) {
        engine::Node* b = popup->getCsb()->getChildByName(name);
        // A fatal assertion in a helper leaves just the helper. The test itself goes on, so
        // callers check for the alert before they use it.
        ASSERT_NE(b, nullptr) << name;
        tap(centreOf(b));
        advance(0.1);
    }
    /// The share ends on another thread, as the activity answers.
    void answerShare() {
        // The thread is joined before the clock moves, so the result has been handed over by the
        // time the following frames act on it.
        std::thread([] { NativeExt::ShareNativeBridge::cbReview(0); }).join();
        advance(1.0);
    }
    // Finds the share alert among the scene's direct children. A hidden alert counts as closed,
    // and null is what the tests take as the sign that no alert is open.
    engine::Node* openAlert() {
        for (auto* child : scene()->getChildren())
            if (child->getName() == "common_share_alert" && child->isVisible())
                return child;
        return nullptr;
    }

    game_fixture::Tuning tuning;
    GameData* game = nullptr;
    // Not owned here: the scene it is added to keeps it alive.
    engine::ui::Layout* backdrop = nullptr;
    engine::RefPtr<PopupShare> popup;
    std::mutex callsMutex;
    std::vector<std::string> calls;
    std::string fieldText = "typed text";
};

} // namespace

TEST_F(PopupShareTest, OpeningTakesAScreenshotAndScalesItToTheCaptureWidth) {
    PopupShare* p = makePopup();
    const float width = p->getCaptureWidth();
    // With a width of zero the scale check further down could pass on a sprite nobody can see.
    ASSERT_GT(width, 0);
    p->show(scene());
    EXPECT_FALSE(p->getCsb()->isVisible()); // not in its own picture
    advance(1.0);
    EXPECT_TRUE(p->getCsb()->isVisible());
    const std::string shot = tempDir().path() + PopupShare::kScreenshotFile;
    EXPECT_TRUE(std::filesystem::exists(shot));
    ASSERT_NE(capture()->getTexture(), nullptr);
    EXPECT_EQ(capture()->getTexture()->getPixelsWide(), 1080);
    // The texture keeps its full resolution and the sprite is scaled to fit. With a content width
    // of 1080 and a capture width of 540, the scale would have to be 0.5.
    EXPECT_NEAR(capture()->getContentSize().width * capture()->getScaleX(), width, 0.01);
    EXPECT_EQ(p->getParentNode(), scene());
}

TEST_F(PopupShareTest, ASecondOpeningShowsTheNewScreenshot) {
    auto centrePixel = [this] {
        engine::Texture2D* t = capture()->getTexture();
        const auto& px = t->getPixels();
        // Pixels are stored row by row with four bytes each, so the offset is (row * width +
        // column) * 4. In a picture of 4 by 4 the centre is row 2, column 2, at byte 40.
        const size_t i = (static_cast<size_t>(t->getPixelsHigh() / 2) * t->getPixelsWide() +
                          t->getPixelsWide() / 2) *
                         4;
        return std::vector<int>{px[i], px[i + 1], px[i + 2]};
    };
    open();
    const auto first = centrePixel();
    EXPECT_NEAR(first[2], 184, 12);
    popup->hide(nullptr);
    advance(1.0);
    // Both openings write to the same file name, so a texture cached under that name would still
    // show the first colour. The two backdrops differ far beyond the tolerance of 12: red goes
    // from 255 to 58 and blue from 184 to 92.
    backdrop->setBackGroundColor(engine::Color3B(58, 58, 92));
    open();
    const auto second = centrePixel();
    EXPECT_NEAR(second[0], 58, 12);
    EXPECT_NEAR(second[2], 92, 12);
}

TEST_F(PopupShareTest, AFailedCaptureLeavesThePopupClosed) {
    PopupShare* p = makePopup();
    // A file where the folder should be: nothing can be saved there.
    engine::FileUtils::getInstance()->setWritablePath(tempDir().write("blocked", "x") + "/");
    p->show(scene());
    advance(1.0);
    // makePopup() hid the popup, and a successful show() reveals it within this second, so staying
    // hidden means that the failure stopped the opening.
    EXPECT_FALSE(p->getCsb()->isVisible());
    EXPECT_TRUE(logs().contains("スクリーンショットの取得に失敗。"));
}

// One row of the offer table: the offers that are open, where and when the popup is opened, then
// the balloon and the grant that should follow.
struct OfferCase {
    const char* name;
    bool evolution, newTalk, newListener, daily;
    bool inMain;
    int tutorialPhase;
    bool balloon;
    const char* granted; // the offer the share grants, or "" for none
};

// The order of priority is evolution, new talk, new listener, daily, and the daily offer also
// needs inMain. In the rows with tutorial phase 3 only evolution can be granted, and the balloon
// stays hidden even then, so balloon and granted are separate columns.
const OfferCase kOfferCases[] = {
    {"EvolutionBeforeNewTalk", true, true, false, false, false, 5, true, "evolution"},
    {"NewTalkBeforeNewListener", false, true, true, false, false, 5, true, "newTalk"},
    {"NewListenerBeforeDaily", false, false, true, true, true, 5, true, "newListener"},
    {"DailyInTheRoom", false, false, false, true, true, 5, true, "daily"},
    {"DailyOnlyInTheRoom", false, false, false, true, false, 5, false, ""},
    {"NothingOpen", false, false, false, false, true, 5, false, ""},
    {"TutorialKeepsAllButEvolution", false, true, true, true, true, 3, false, ""},
    {"EvolutionDuringTheTutorial", true, true, false, false, false, 3, false, "evolution"},
};

// Deriving from the plain fixture gives the table-driven test the same helpers while the TEST_F
// cases stay free of parameters.
class PopupShareOfferTest : public PopupShareTest,
                            public ::testing::WithParamInterface<OfferCase> {};

TEST_P(PopupShareOfferTest, TheShareGrantsTheFirstOpenOfferOnly) {
    const OfferCase& c = GetParam();
    // The state is set before open() because the balloon is checked as soon as the popup is up,
    // before anything is shared.
    game->player.tutorialPhase = c.tutorialPhase;
    game->canEvolutionFever = c.evolution;
    game->canNewTalkFever = c.newTalk;
    game->canNewListenerFever = c.newListener;
    game->setDailyShareFlg(c.daily);
    int closed = 0;
    PopupShare* p = makePopup();
    p->closeCallback = [&] { ++closed; };
    open(c.inMain);
    EXPECT_EQ(balloon()->isVisible(), c.balloon);

    // Where the popup is opened also picks the button, so the table takes both the Twitter and the
    // Facebook path.
    tapButton(c.inMain ? "btn_twitter" : "btn_facebook");
    ASSERT_NE(openAlert(), nullptr);
    // The send button is never tapped: the grant hangs on the reported result and not on the alert
    // being sent.
    answerShare();

    const std::string granted = c.granted;
    EXPECT_EQ(game->feverRequest, granted.empty() ? 0 : 1);
    // An offer is used up only if it was the one granted. In the first row evolution and new talk
    // are both open; evolution is cleared and new talk stays open for a later share.
    EXPECT_EQ(game->canEvolutionFever, c.evolution && granted != "evolution");
    EXPECT_EQ(game->canNewTalkFever, c.newTalk && granted != "newTalk");
    EXPECT_EQ(game->canNewListenerFever, c.newListener && granted != "newListener");
    EXPECT_EQ(game->getDailyShareFlg(), c.daily && granted != "daily");
    // A granting share closes the popup; without a handler it stays open.
    EXPECT_EQ(p->getCsb()->isVisible(), granted.empty());
    EXPECT_EQ(closed, granted.empty() ? 0 : 1);
}

// The case's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Offers, PopupShareOfferTest, ::testing::ValuesIn(kOfferCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupShareTest, AnEarlierHandlerRunsWhenTheNextShareRegistersNone) {
    game->canNewTalkFever = true;
    PopupShare* p = open();
    // The tap registers this popup's handler while the new talk offer is still open.
    tapButton("btn_twitter");
    // The offer goes away before the share ends; the next share has no offer to register.
    game->canNewTalkFever = false;
    PopupShare* second = PopupShare::create();
    // Nothing else holds the second popup, since the fixture's reference belongs to the first one.
    engine::RefPtr<PopupShare> keepSecond(second);
    scene()->addChild(second->getCsb());
    second->show(scene());
    advance(1.0);
    // The share is started directly, without a button or the alert's send. With no offer open it
    // registers no handler, so the first popup's stays in place and gets the answer.
    second->shareFB(tempDir().path() + PopupShare::kScreenshotFile);
    answerShare();
    // The first popup's handler ran: it hid its popup, but granted nothing.
    EXPECT_FALSE(p->getCsb()->isVisible());
    EXPECT_TRUE(second->getCsb()->isVisible());
    EXPECT_EQ(game->feverRequest, 0);
}

TEST_F(PopupShareTest, AShareResultAfterThePopupIsGoneDoesNothing) {
    // An open offer makes the tap register a handler; without one there would be nothing for the
    // late answer to reach.
    game->canEvolutionFever = true;
    open();
    tapButton("btn_twitter");
    popup.reset();
    step(2); // the popup is released with the frame's pool
    answerShare();
    // The offer is still open, so the late result did not use it up.
    EXPECT_TRUE(game->canEvolutionFever);
    EXPECT_EQ(game->feverRequest, 0);
}

TEST_F(PopupShareTest, AnAlertLeftOpenWhenItsScreenGoesIsLetGo) {
    open();
    tapButton("btn_twitter");
    ASSERT_NE(openAlert(), nullptr);
    // Switching scenes would otherwise free the old one, and the last check still has to look
    // through its children.
    engine::RefPtr<engine::Scene> old(scene());
    runScene(engine::Scene::create());
    step(2);
    // The alert was released with the frame's pool and took its node out of the old screen.
    EXPECT_EQ(old->getChildByName("common_share_alert"), nullptr);
}

TEST_F(PopupShareTest, TwitterStartsWithTheThreeWordsAndFacebookEmpty) {
    open();
    tapButton("btn_twitter");
    advance(0.5);
    engine::Node* alert = openAlert();
    ASSERT_NE(alert, nullptr);
    auto* title = dynamic_cast<engine::Label*>(alert->findNode("//alert_title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Twitter");
    // The label is hidden because the native text field takes its place.
    EXPECT_FALSE(alert->findNode("//alert_text")->isVisible());
    EXPECT_EQ(callsTo("setTextFieldString"),
              (std::vector<std::string>{
                  "setTextFieldString|ハルのお世話中！ #ハルの部屋 https://example.test/app"}));
    EXPECT_EQ(callsTo("initTextField"),
              (std::vector<std::string>{"initTextField|タップしてテキストを入力..."}));
    EXPECT_EQ(callsTo("setTextFieldVisible"),
              (std::vector<std::string>{"setTextFieldVisible|true"}));

    // Send hands over what the field holds and closes the field.
    tap(centreOf(alert->findNode("//alert_button_send")));
    advance(1.0);
    const std::string path = tempDir().path() + PopupShare::kScreenshotFile;
    // The text comes from getTextFieldString, hence "typed text" and not the three words the field
    // was started with. The path is that of the popup's screenshot.
    EXPECT_EQ(callsTo("onShareTwitter"),
              (std::vector<std::string>{"onShareTwitter|typed text|" + path}));
    EXPECT_EQ(callsTo("deleteKeyboard").size(), 1u);
    EXPECT_EQ(callsTo("setTextFieldVisible").back(), "setTextFieldVisible|false");
    EXPECT_EQ(openAlert(), nullptr);

    // The list starts afresh so that the counts below cover the Facebook alert alone.
    calls.clear();
    tapButton("btn_facebook");
    alert = openAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Label*>(alert->findNode("//alert_title"))->getString(),
              "Facebook");
    EXPECT_EQ(callsTo("setTextFieldString"), (std::vector<std::string>{"setTextFieldString|"}));
    tap(centreOf(alert->findNode("//alert_button_cancel")));
    advance(1.0);
    // Cancelling sends nothing, but it must still close the native field, as the deleteKeyboard
    // call shows.
    EXPECT_TRUE(callsTo("onShareFacebook").empty());
    EXPECT_EQ(callsTo("deleteKeyboard").size(), 1u);
    EXPECT_EQ(openAlert(), nullptr);
}

TEST_F(PopupShareTest, SaveKeepsThePopupOpenCancelClosesItOnce) {
    int closed = 0;
    makePopup()->closeCallback = [&] { ++closed; };
    open();
    tapButton("btn_save");
    // Saving goes straight to the native call with the picture's path, with no alert in between.
    EXPECT_EQ(callsTo("onSaveImageToPhotos"),
              (std::vector<std::string>{"onSaveImageToPhotos|" + tempDir().path() +
                                        PopupShare::kScreenshotFile}));
    // This gives a close the time it would need, so the popup being visible afterwards means that
    // none was started.
    advance(1.0);
    EXPECT_TRUE(popup->getCsb()->isVisible());
    EXPECT_EQ(closed, 0);
    tapButton("btn_cancell");
    advance(1.0);
    EXPECT_FALSE(popup->getCsb()->isVisible());
    EXPECT_EQ(closed, 1);
}

TEST_F(PopupShareTest, PressedLookHalvesTheOpacityAndComesBackOneShort) {
    open();
    auto* button = dynamic_cast<engine::ui::Widget*>(popup->getCsb()->getChildByName("btn_save"));
    ASSERT_NE(button, nullptr);
    const engine::Vec2 p = button->getPosition();
    ASSERT_EQ(button->getOpacity(), 255);
    popup->respondToAction(button, true);
    // Opacity is a whole number: 255 halved is 127, and doubling that on release gives 254, so one
    // step is lost. The position moves down by 10 and returns exactly.
    EXPECT_EQ(button->getOpacity(), 127);
    EXPECT_FLOAT_EQ(button->getPosition().y, p.y - 10);
    popup->respondToAction(button, false);
    EXPECT_EQ(button->getOpacity(), 254);
    EXPECT_FLOAT_EQ(button->getPosition().y, p.y);
}

TEST_F(PopupShareTest, TheDesktopActivitySharesIntoTheDataFolderAndTheGrantFollows) {
    // The recording fakes are removed so that the desktop activity's own methods answer the calls.
    // callsTo() therefore has nothing to report in this test.
    engine::JniHelper::unregisterAllStaticMethods();
    DesktopActivity::Options options;
    options.dataDir = tempDir().path() + "activity/";
    options.loadVideoOnStart = false;
    DesktopActivity activity(options);
    activity.registerMethods();
    game->canNewListenerFever = true;
    open();
    tapButton("btn_twitter");
    engine::Node* alert = openAlert();
    ASSERT_NE(alert, nullptr);
    activity.setTextFieldString("今日のハル");
    tap(centreOf(alert->findNode("//alert_button_send")));
    // The activity has to finish the share before the frames run, or the grant might not have
    // arrived when it is checked.
    activity.waitForIdle();
    advance(1.0);
    EXPECT_EQ(game->feverRequest, 1);
    EXPECT_FALSE(game->canNewListenerFever);
    std::vector<std::string> shared;
    std::string sharedText;
    for (const auto& e : std::filesystem::directory_iterator(options.dataDir + "shared")) {
        shared.push_back(e.path().extension().string());
        if (e.path().extension() == ".txt")
            sharedText = testing_support::readFile(e.path().string());
    }
    // A directory is listed in no fixed order, so the extensions are sorted before they are
    // compared. One share leaves a picture and a text file.
    std::sort(shared.begin(), shared.end());
    EXPECT_EQ(shared, (std::vector<std::string>{".jpg", ".txt"}));
    // What the player typed into the field is what was shared.
    EXPECT_EQ(sharedText, "今日のハル");
    // The methods are withdrawn while the activity still exists; it is destroyed at the end of
    // this scope.
    activity.unregisterMethods();
}

TEST_F(PopupShareTest, TheDesktopsTextFieldLiesOnTheAlertsMessageBox) {
    engine::JniHelper::unregisterAllStaticMethods();
    DesktopActivity::Options options;
    options.dataDir = tempDir().path() + "activity/";
    options.loadVideoOnStart = false;
    DesktopActivity activity(options);
    activity.registerMethods();
    // A 9:16 window, the program's own.
    resizeWindow(540, 960);
    engine::OffscreenRenderer out(540, 960);
    open();
    tapButton("btn_twitter");
    advance(1.0);
    engine::Node* alert = openAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(activity.isTextFieldVisible());
    engine::NativeTextField* field = engine::NativeTextField::getInstance();
    // Extra text is typed so that the field is checked and drawn with more than its starting
    // words.
    field->insertText(" きょうも元気");

    engine::Node* box = alert->findNode("//message_box");
    ASSERT_NE(box, nullptr);
    const engine::Size s = box->getContentSize();
    // Converting two opposite corners takes the scale of the box and its parents into account,
    // which its content size alone would not. The field's frame must lie within them on all four
    // sides.
    const engine::Vec2 low = box->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 high = box->convertToWorldSpace(engine::Vec2(s.width, s.height));
    const engine::Rect f = field->getFrame();
    EXPECT_GE(f.getMinX(), low.x);
    EXPECT_LE(f.getMaxX(), high.x);
    EXPECT_GE(f.getMinY(), low.y);
    EXPECT_LE(f.getMaxY(), high.y);
    // Neither the screenshot nor the buttons lie under it.
    for (const char* name : {"alert_screenshot", "alert_button_send", "alert_button_cancel"}) {
        engine::Node* n = alert->findNode(std::string("//") + name);
        const engine::Vec2 a = n->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 b = n->convertToWorldSpace(
            engine::Vec2(n->getContentSize().width, n->getContentSize().height));
        // The rectangle is built from the converted corners, so its width and height are those on
        // screen. The name is added to the message to show which node is covered.
        EXPECT_FALSE(f.intersectsRect(engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y))) << name;
    }

    out.renderFrame(director());
    // The picture is saved for viewing only if the variable names a folder; otherwise nothing is
    // written and the checks are the same.
    if (const char* dir = std::getenv("MORAVI_RENDER_SHOTS")) {
        EXPECT_TRUE(out.saveToFile(std::string(dir) + "/share_alert_field.png"));
    }
    activity.unregisterMethods();
}

TEST_F(PopupShareTest, OverTheRoomTheScreenshotSitsInTheFrameAboveTheButtons) {
    // A room behind: its picture and a listener.
    engine::Sprite* room = engine::Sprite::create("bg_room_01.jpg");
    ASSERT_NE(room, nullptr);
    // With the anchor at its lower left corner, the picture starts at the backdrop's origin
    // instead of being centred on it.
    room->setAnchorPoint(engine::Vec2(0, 0));
    backdrop->addChild(room);
    // The daily offer together with open(true) is what makes the balloon appear, as checked
    // further down.
    game->setDailyShareFlg(true);
    open(true);
    engine::OffscreenRenderer out(540, 960);
    out.renderFrame(director());
    if (const char* dir = std::getenv("MORAVI_RENDER_SHOTS")) {
        EXPECT_TRUE(out.saveToFile(std::string(dir) + "/share_popup.png"));
    }
    auto pixelAt = [&](engine::Node* n, engine::Vec2 local) {
        // World points are scaled from the design width to the 540 pixels of the output. World y
        // grows upwards while readPixel counts rows from the top, so a scaled y of 100 is read
        // from row 860.
        const engine::Vec2 w = n->convertToWorldSpace(local) * (540.0f / kDesignWidth);
        return out.readPixel(static_cast<int>(w.x), static_cast<int>(960 - w.y));
    };
    // The shot shows the room's cream wall, brighter than the dimmed room around the popup.
    const engine::Size c = capture()->getContentSize();
    // A point at four fifths of the height falls on the wall in the room's picture. The second
    // pixel, near a corner, lies outside the popup.
    const engine::Color4B shot = pixelAt(capture(), engine::Vec2(c.width / 2, c.height * 0.8f));
    const engine::Color4B dimmed = out.readPixel(10, 10);
    // The channels are added up, so a margin of 150 means about 50 per channel.
    EXPECT_GT(shot.r + shot.g + shot.b, dimmed.r + dimmed.g + dimmed.b + 150);
    EXPECT_TRUE(balloon()->isVisible());

    // The alert over it shows the same picture.
    tapButton("btn_twitter");
    advance(0.5);
    engine::Node* alert = openAlert();
    ASSERT_NE(alert, nullptr);
    // A new frame is drawn because readPixel would otherwise still read the one from before the
    // alert opened.
    out.renderFrame(director());
    if (const char* dir = std::getenv("MORAVI_RENDER_SHOTS")) {
        EXPECT_TRUE(out.saveToFile(std::string(dir) + "/share_alert.png"));
    }
    engine::Node* inAlert = alert->findNode("//alert_screenshot");
    const engine::Size a = inAlert->getContentSize();
    // The point is given as a share of the node's size, so it hits the same part of the picture
    // although the two may be shown at different sizes. The tolerance of 24 allows for the
    // difference in scaling.
    const engine::Color4B alertShot = pixelAt(inAlert, engine::Vec2(a.width / 2, a.height * 0.8f));
    EXPECT_NEAR(alertShot.r, shot.r, 24);
    EXPECT_NEAR(alertShot.g, shot.g, 24);
}
