#pragma once

#include "features/habits/games/game_state.h"

#include <QWidget>

#include <memory>
#include <utility>

namespace plenora {

class SubPageScaffold;

namespace games {

// The callbacks a page gives its game state: `refresh` for a change, a snack bar on the page
// (while it is there) for a message.
GameCallbacks pageCallbacks(QWidget* page, std::function<void()> refresh);

// The page of a game played on a state of its own: it owns the state, holds the SubPageScaffold
// it is framed in (games::frameGamePage), and gives the state callbacks that show its messages
// and refresh the page once both are made (a state may report a change while it is made).
template <typename State>
class GamePage : public QWidget {
public:
    State& state() { return *state_; }
    SubPageScaffold* scaffold() const { return scaffold_; }

protected:
    // Names the page and makes its state from `stateArgs` and the page's callbacks.
    template <typename... StateArgs>
    GamePage(QWidget* parent, const QString& objectName, StateArgs&&... stateArgs) : QWidget(parent)
    {
        setObjectName(objectName);
        state_ = std::make_unique<State>(std::forward<StateArgs>(stateArgs)..., callbacks());
    }

    // Shows the state.
    virtual void refresh() = 0;

    std::unique_ptr<State> state_;
    SubPageScaffold* scaffold_ = nullptr;

private:
    GameCallbacks callbacks()
    {
        return pageCallbacks(this, [this] {
            if (state_ && scaffold_) {
                refresh();
            }
        });
    }
};

}  // namespace games
}  // namespace plenora
