/*
 * Loads a layout as the popup's child and takes its size. A layout that fails to load does not
 * fail init, so getCsb can be null afterwards.
 */
#include "Element/Common/Popup.h"

#include "Data/GameData.h"
#include "Element/Common/CsbUtil.h"
#include "Manager/SoundManager.h"

Popup* Popup::create(const std::string& file) {
    return engine::createAutoreleased<Popup>(file);
}

bool Popup::init(const std::string& file) {
    if (!engine::Node::init())
        return false;
    gameData = GameData::getInstance();
    soundManager = SoundManager::getInstance();
    csbFile = file;
    csb = CsbUtil::load(file);
    if (csb) {
        setContentSize(csb->getContentSize());
        addChild(csb);
    }
    return true;
}
