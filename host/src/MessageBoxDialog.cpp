/*
 * Shows texts as message boxes stacked in one layer node, which moves to whichever scene is on
 * screen so that open boxes outlast a scene change. show() records the text under a mutex, then
 * builds the box at once on the thread that made this object or queues the build for the scheduler
 * from another one. An update callback keeps the layer attached. The list of open boxes has no
 * lock, so building and closing belong on the main thread.
 */
#include "MessageBoxDialog.h"

#include <engine/Button.h>
#include <engine/Director.h>
#include <engine/Label.h>
#include <engine/LayoutLoader.h>
#include <engine/Log.h>
#include <engine/Scene.h>
#include <engine/Scheduler.h>
#include <engine/Timeline.h>

#include <algorithm>
#include <climits>

namespace {

// The scene drawn now: the running one, or the side of a transition being shown.
engine::Scene* sceneOnScreen() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(running))
        return fade->getSceneToDraw();
    return running;
}

} // namespace

MessageBoxDialog::MessageBoxDialog() : _mainThread(std::this_thread::get_id()) {
    _layer = engine::Node::create();
    // Our own reference keeps the layer alive while it has no parent; the destructor gives it
    // back.
    _layer->retain();
    _layer->setName("message_boxes");
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, INT_MAX, false,
                                                                    [this](float) { keepOnTop(); });
}

// The flag is cleared first, so that a build still queued from another thread finds it false or
// gone and does nothing.
MessageBoxDialog::~MessageBoxDialog() {
    *_alive = false;
    if (engine::Director::hasInstance())
        engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    _layer->removeFromParent();
    _layer->release();
}

void MessageBoxDialog::show(const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _messages.push_back(text);
    }
    engine::log("message box: %s", text.c_str());
    if (std::this_thread::get_id() == _mainThread) {
        build(text);
        return;
    }
    // The queued work holds only a weak pointer, so it can tell that this object has gone before
    // it touches the object.
    std::weak_ptr<bool> token = _alive;
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [this, token, text] {
            if (auto alive = token.lock(); alive && *alive)
                build(text);
        });
}

std::vector<std::string> MessageBoxDialog::getMessages() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _messages;
}

void MessageBoxDialog::build(const std::string& text) {
    engine::Node* box = engine::LayoutLoader::createNode(kLayout);
    if (!box) {
        engine::logError("message box: the layout %s is missing; the message was: %s", kLayout,
                         text.c_str());
        return;
    }
    if (auto* title = dynamic_cast<engine::Label*>(box->findNode("//title")))
        title->setString(kTitle);
    if (auto* body = dynamic_cast<engine::Label*>(box->findNode("//text")))
        body->setString(text);
    if (auto* ok = dynamic_cast<engine::ui::Button*>(box->findNode("//btn_ok")))
        ok->addClickEventListener([this, box](engine::Ref*) { close(box); });
    // The z order is the number of boxes already open: with two open, the third gets 2 and covers
    // them.
    _layer->addChild(box, static_cast<int>(_boxes.size()));
    _boxes.push_back(box);
    if (engine::Timeline* timeline = engine::LayoutLoader::createTimeline(kLayout)) {
        box->runAction(timeline);
        timeline->play("popup_in", false);
    }
    keepOnTop();
}

// The pointer is looked up before it is used, so a second click on a box that is already closed
// does nothing.
void MessageBoxDialog::close(engine::Node* box) {
    auto it = std::find(_boxes.begin(), _boxes.end(), box);
    if (it == _boxes.end())
        return;
    _boxes.erase(it);
    engine::log("message box: closed");
    box->removeFromParent();
}

void MessageBoxDialog::closeFront() {
    if (!_boxes.empty())
        close(_boxes.back());
}

void MessageBoxDialog::keepOnTop() {
    engine::Scene* scene = sceneOnScreen();
    // Without a scene the layer waits, parentless, and a later update tries again.
    if (!scene || _layer->getParent() == scene)
        return;
    if (_layer->getParent())
        _layer->removeFromParentAndCleanup(false);
    scene->addChild(_layer, INT_MAX);
}
