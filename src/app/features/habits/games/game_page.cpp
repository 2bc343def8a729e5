/*
 * Builds a page's game callbacks, with the message callback guarded by a QPointer so a message
 * that arrives after the page is gone shows nothing.
 */
#include "features/habits/games/game_page.h"

#include "platform/ui/snack_bar.h"

#include <QPointer>

namespace plenora::games {

GameCallbacks pageCallbacks(QWidget* page, std::function<void()> refresh)
{
    QPointer<QWidget> self(page);
    return {std::move(refresh), [self](const QString& text) {
                if (self) {
                    platform::ui::SnackBar::show(self, text);
                }
            }};
}

}  // namespace plenora::games
