#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"

#include <functional>
#include <memory>

namespace engine {
class FrameBuffer;
class Node;
class Sprite;
} // namespace engine

namespace host {

/// The back key's Quit/Stay question, asked in the window itself so it works under any desktop: the game dims
/// behind a card with a door and a question mark, over a Quit button (a door) and a Stay button (play). It is
/// drawn by the engine into a frame of its own, which the window lays over the game's, so the game's scene and
/// its dumps never see it. Engine thread only.
class QuitQuestion {
public:
    /// For a game of windowSize points. The pictures load when the question is first asked.
    explicit QuitQuestion(engine::Size windowSize);
    ~QuitQuestion();
    QuitQuestion(const QuitQuestion&) = delete;
    QuitQuestion& operator=(const QuitQuestion&) = delete;

    /// Shows the question; `answered` later gets true for Quit, false for Stay. Asked again while open, the newer
    /// asker waits for the same answer. Without its pictures it cannot be asked: one log line, and Stay at once.
    void ask(std::function<void(bool quit)> answered);
    bool isOpen() const { return !answerers_.empty(); }

    /// The finger while the question is open: a button answers when the finger lifts on the button it went down
    /// on. Points are the game's (y up).
    void press(engine::Vec2 point);
    void release(engine::Vec2 point);
    /// The back key again, or the finger lost: Stay.
    void dismiss() { answer(false); }

    /// The question drawn over a transparent frame of the window's size; null while it is closed.
    const engine::FrameBuffer* draw();

private:
    bool build();
    void answer(bool quit);
    engine::Sprite* buttonAt(engine::Vec2 point) const;

    engine::Size windowSize_;
    engine::RefPtr<engine::Node> root_;
    engine::Sprite* quitButton_ = nullptr;
    engine::Sprite* stayButton_ = nullptr;
    engine::Sprite* pressed_ = nullptr;
    std::unique_ptr<engine::FrameBuffer> frame_;
    std::vector<std::function<void(bool quit)>> answerers_;
};

} // namespace host
