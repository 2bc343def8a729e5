#pragma once

#include "features/habits/games/puzzles/mini_crossword.h"
#include "platform/state/provider.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <functional>

namespace plenora {

class GlassCard;
class SubPageScaffold;
class ThemedLabel;

// One clue as a tappable card: its number and "." in lavender, then the clue.
class ClueTile : public QWidget {
    Q_OBJECT
public:
    ClueTile(int number, const QString& clue, std::function<void()> onTap, QWidget* parent = nullptr);
    GlassCard* card() const { return card_; }

private:
    GlassCard* card_;
};

// The on-screen Spanish keyboard: Q–P, A–Ñ, Z–M and a backspace key.
class MobileKeyboard : public QWidget {
    Q_OBJECT
public:
    MobileKeyboard(std::function<void(const QString&)> onLetter, std::function<void()> onBackspace,
                   QWidget* parent = nullptr);
    // The key of a letter, or the backspace key for "⌫".
    QAbstractButton* key(const QString& letter) const;

private:
    QList<QAbstractButton*> keys_;
};

class CrosswordGridView;

// "Crucigrama mini": the fixed 9 × 5 crossword with its four clues, typed with the keyboard or,
// under 600 pixels of window width, with the on-screen keys.
class MiniCrosswordScreen : public QWidget {
    Q_OBJECT

public:
    explicit MiniCrosswordScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);

    const MiniCrosswordScreenState& state() const { return state_; }
    SubPageScaffold* scaffold() const { return scaffold_; }
    QWidget* grid() const;
    QPoint cellCentre(int row, int col) const;
    const QList<ClueTile*>& clueTiles() const { return clueTiles_; }
    MobileKeyboard* keyboard() const { return keyboard_; }
    bool isKeyboardShown() const;
    // How many times the completion dialog has opened.
    int completionsShown() const { return completions_; }

    void selectCell(int row, int col);
    void typeLetter(const QString& letter);
    void backspace();
    void checkComplete();

    static constexpr int kKeyboardBelow = 600;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void placeKeyboard();
    void askFocus();

    MiniCrosswordScreenState state_;
    SubPageScaffold* scaffold_;
    CrosswordGridView* grid_;
    QList<ClueTile*> clueTiles_;
    QWidget* keyboardBox_;
    MobileKeyboard* keyboard_;
    int completions_ = 0;
};

}  // namespace plenora
