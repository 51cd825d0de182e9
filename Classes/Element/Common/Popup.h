#pragma once
// The plain layout popup: a layout file loaded as the popup's content, with the game
// state and the sound manager at hand.
#include <string>

#include <engine/Node.h>

class GameData;
class SoundManager;

class Popup : public engine::Node {
public:
    static Popup* create(const std::string& file);
    virtual bool init(const std::string& file);

    engine::Node* getCsb() const { return csb; }
    const std::string& getCsbFile() const { return csbFile; }

protected:
    std::string csbFile;
    engine::Node* csb = nullptr; // child
    GameData* gameData = nullptr;
    SoundManager* soundManager = nullptr;
};
