#pragma once
// The desktop's native text field: a box drawn over the game (after the scene, by every
// renderer that draws the director's frames; a screen capture leaves it out, as a phone's
// capture of its GL view does) where the player types.
//
// Typing goes through SDL's text input, so input methods work: committed text is
// inserted at the caret, and the text an input method is still composing shows
// underlined there (and counts as part of the text when it is read, as a phone's field
// reads it). While the field has the keyboard, keys go to it rather than to the game
// (Backspace, Delete, arrows, Home, End, Return for a new line, Ctrl+V to paste, Escape to
// let go). A press on the field takes the keyboard; a press elsewhere lets it go and
// reaches the game as usual.
//
// The window sends SDL's events to the operations below; headless, tests call them
// directly. Main thread only; one field for the process.
#include <string>

#include "engine/Types.h"

namespace engine {

class Canvas;
class Renderer;

class NativeTextField final {
public:
    /// The longest text the field holds, in characters; more typed or pasted is dropped.
    static constexpr size_t kMaxLength = 1000;

    static NativeTextField* getInstance();

    /// Places the field at `frame` (design points, origin bottom-left, y up), with `hint`
    /// shown while it is empty; the text is cleared. The field stays hidden until shown.
    void init(const Rect& frame, const std::string& hint);
    void setFrame(const Rect& frame) { _frame = frame; }
    const Rect& getFrame() const { return _frame; }
    const std::string& getHint() const { return _hint; }

    /// Replaces the text; the caret goes to its end and any composition is dropped.
    void setText(const std::string& text);
    /// The text, with what an input method is composing put in at the caret.
    std::string getText() const;
    /// The text an input method is composing ("" when none).
    const std::string& getComposition() const { return _composition; }
    /// The caret, a byte offset into the committed text.
    size_t getCaret() const { return _caret; }

    /// Shows the field and gives it the keyboard, or hides it and takes the keyboard away.
    void setVisible(bool visible);
    bool isVisible() const { return _visible; }
    /// Gives the field the keyboard (starts SDL's text input) or takes it away (stops it;
    /// a composition in progress is dropped).
    void focus();
    void blur();
    bool isFocused() const { return _focused; }

    // --- what the keyboard does ---
    /// Committed text (UTF-8) at the caret; the composition, if any, ends.
    void insertText(const std::string& text);
    /// The input method's text in progress, with its cursor (characters into it).
    void setComposition(const std::string& text, int cursor = -1);
    void deleteBackward();
    void deleteForward();
    /// Moves the caret by whole characters (negative: left).
    void moveCaret(int characters);
    void moveCaretToStart() { _caret = 0; }
    void moveCaretToEnd() { _caret = _text.size(); }

    /// Whether a design point lies on the (visible) field.
    bool contains(const Vec2& designPoint) const;

    /// Draws the field (when visible) through `designToOutput`, design points to pixels.
    void draw(Renderer& renderer, Canvas& canvas, const AffineTransform& designToOutput) const;

    /// Drops text, hint and keyboard (tests start from a fresh field).
    void reset();

private:
    NativeTextField() = default;
    void keepWithinLength();

    Rect _frame;
    std::string _hint;
    std::string _text;
    std::string _composition;
    int _compositionCursor = -1;
    size_t _caret = 0;
    bool _visible = false;
    bool _focused = false;
};

} // namespace engine
