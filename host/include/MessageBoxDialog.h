#pragma once
// The desktop activity's message dialog, drawn over the game through the engine: a dimmed
// screen, a panel with a title, the message and an OK button that closes it. Every message
// shown is logged and remembered, in order. The dialogs stay over whatever scene is
// running (they move along when the scene changes), newest in front.
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class Node;
}

class MessageBoxDialog final {
public:
    /// Call on the main thread; keeps itself over the running scene from every frame on.
    MessageBoxDialog();
    ~MessageBoxDialog();
    MessageBoxDialog(const MessageBoxDialog&) = delete;
    MessageBoxDialog& operator=(const MessageBoxDialog&) = delete;

    /// Shows a dialog with the text (from another thread: at the next frame).
    void show(const std::string& text);
    /// Every message shown so far, in order.
    std::vector<std::string> getMessages() const;
    /// Dialogs open now.
    size_t getOpenCount() const { return _boxes.size(); }
    /// Closes the front-most dialog, as its OK button does.
    void closeFront();
    /// Puts the dialogs over the scene on screen now (also done every frame).
    void keepOnTop();

    static constexpr const char* kLayout = "csb/zuno_UI/res/msg_box.csb";
    static constexpr const char* kTitle = "お知らせ";
    static constexpr const char* kOkButton = "btn_ok";

private:
    void build(const std::string& text);
    void close(engine::Node* box);

    engine::Node* _layer = nullptr; // retained
    std::vector<engine::Node*> _boxes;
    std::thread::id _mainThread;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    mutable std::mutex _mutex; // guards _messages
    std::vector<std::string> _messages;
};
