#pragma once

#include <QString>

#include <functional>
#include <utility>

namespace plenora {

// What a game state tells its page: something changed (repaint), or a message to show.
struct GameCallbacks {
    std::function<void()> changed;
    std::function<void(const QString&)> message;
};

// The part every game state shares: telling its page through the callbacks it was given (either
// may be empty).
class GameStateBase {
protected:
    explicit GameStateBase(GameCallbacks callbacks) : callbacks_(std::move(callbacks)) {}

    void changed() const
    {
        if (callbacks_.changed) {
            callbacks_.changed();
        }
    }
    void message(const QString& text) const
    {
        if (callbacks_.message) {
            callbacks_.message(text);
        }
    }

private:
    GameCallbacks callbacks_;
};

}  // namespace plenora
