/*
 * Keeps one sudoku game and draws it as a page. SudokuBoardScreenState owns the working grid, the
 * selection and the new-game source. SudokuGridView paints straight from the screen's state and
 * turns a press into a selection. Each change, whether from the pad, a key, a press or refresh,
 * first goes through a state method and then calls grid_->update(), so painting only follows the
 * state.
 */
#include "features/habits/games/puzzles/sudoku_board_screen.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "features/habits/games/game_kit.h"
#include "platform/ui/brightness.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/scroll_column.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace plenora {

SudokuBoardScreenState::SudokuBoardScreenState(int size, const SudokuBoard& puzzle, std::function<SudokuBoard()> newGame)
    : size_(size), grid_(puzzle), newGame_(std::move(newGame))
{
}

void SudokuBoardScreenState::select(int row, int col)
{
    // Out-of-range positions keep the old selection; a press on the grid's far right or bottom
    // edge maps to index n and ends here.
    if (row < 0 || row >= size_ || col < 0 || col >= size_) {
        return;
    }
    selectedRow_ = row;
    selectedCol_ = col;
}

bool SudokuBoardScreenState::setCell(int digit)
{
    // Row and column are always set together by select() and cleared together by newGame(), so
    // with no selection nothing is written and the result is false.
    if (!selectedRow_ || !selectedCol_) {
        return false;
    }
    // The digit is not range-checked here; the pad and the key handler only send 1 to size.
    grid_[size_t(*selectedRow_)][size_t(*selectedCol_)] = digit;
    // isComplete runs first, so while any cell is 0 the full scan is skipped; on a full valid
    // board every further digit entered returns true again.
    return SudokuGeneratorHelper::isComplete(grid_) && SudokuGeneratorHelper::isValid(grid_, size_);
}

void SudokuBoardScreenState::clearCell()
{
    if (selectedRow_ && selectedCol_) {
        grid_[size_t(*selectedRow_)][size_t(*selectedCol_)] = 0;
    }
}

void SudokuBoardScreenState::newGame()
{
    // Without a source the grid stays as it is, but the selection is still cleared.
    if (newGame_) {
        grid_ = newGame_();
    }
    selectedRow_.reset();
    selectedCol_.reset();
}

// The N × N cells, painted; a press selects the cell under it.
class SudokuGridView : public QWidget {
public:
    SudokuGridView(SudokuBoardScreen* screen, int side) : QWidget(nullptr), screen_(screen)
    {
        // A fixed square side makes every cell side / n pixels: 360 / 9 = 40 for 9 × 9, 288 / 4 =
        // 72 for 4 × 4.
        setFixedSize(side, side);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const SudokuBoardScreenState& s = screen_->state();
        const int n = s.size();
        const int b = s.boxSide();
        const Brightness br = platform::ui::brightnessOf(this);
        const double cell = double(width()) / n;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TextStyle style = AppTypography::labelLarge(br).withSize(n == 9 ? 14 : 20);
        p.setFont(style.font());
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                const QRectF rect(c * cell, r * cell, cell, cell);
                const bool selected = s.selectedRow() == r && s.selectedCol() == c;
                p.fillRect(rect, selected ? AppColors::withAlpha(AppColors::lavender, 0.5)
                                          : AppColors::withAlpha(AppColors::cream, 0.2));
                const int v = s.grid()[size_t(r)][size_t(c)];
                if (v != 0) {
                    p.setPen(style.color);
                    p.drawText(rect, Qt::AlignCenter, QString::number(v));
                }
                // Box edges are thicker only inside the board: for n = 9 and b = 3, columns 2 and
                // 5 get the ink line, while column 8 is the outer edge and keeps the thin border.
                const bool boxRight = (c + 1) % b == 0 && c + 1 < n;
                const bool boxBottom = (r + 1) % b == 0 && r + 1 < n;
                p.setPen(QPen(boxRight ? AppColors::ink : AppColors::glassBorder(br), boxRight ? 1.5 : 1.0));
                // Each cell draws just its right and bottom edges, so inner lines are drawn once,
                // and the grid's top and left edges get no line.
                p.drawLine(rect.topRight(), rect.bottomRight());
                p.setPen(QPen(boxBottom ? AppColors::ink : AppColors::glassBorder(br), boxBottom ? 1.5 : 1.0));
                p.drawLine(rect.bottomLeft(), rect.bottomRight());
            }
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const int n = screen_->state().size();
        const double cell = double(width()) / n;
        // Truncation maps a press to its cell: with 40-pixel cells, x = 85 gives column 2.
        const int c = int(event->position().x() / cell);
        const int r = int(event->position().y() / cell);
        screen_->selectCell(r, c);
        screen_->scaffold()->setFocus(Qt::MouseFocusReason);
    }

private:
    SudokuBoardScreen* screen_;
};

SudokuBoardScreen::SudokuBoardScreen(const QString& title, int size, const SudokuBoard& puzzle,
                                     std::function<SudokuBoard()> nextPuzzle, QWidget* parent)
    : QWidget(parent), state_(size, puzzle, std::move(nextPuzzle))
{
    const ScrollColumn body = makeScrollColumn(QMargins(16, 16, 16, 16), 0);
    QVBoxLayout* column = body.column;

    grid_ = new SudokuGridView(this, size == 9 ? 360 : 288);
    auto* card = new GlassCard(grid_, {.padding = QMarginsF(8, 8, 8, 8), .borderRadius = 16, .shadow = true, .blur = false});
    card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    column->addWidget(card, 0, Qt::AlignHCenter);
    column->addSpacing(24);

    // Digits take these colours in turn, so on 9 × 9 digit 6 repeats the colour of 1.
    static const QColor cycle[] = {AppColors::blush, AppColors::lavender, AppColors::mint, AppColors::peach,
                                   AppColors::butter};
    auto* padBox = new QWidget();
    auto* flow = new platform::ui::FlowLayout(padBox, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    const QSize buttonSize = size == 9 ? QSize(36, 36) : QSize(56, 48);
    const double fontSize = size == 9 ? 12 : 16;
    for (int d = 1; d <= size; ++d) {
        auto* b = new games::PadButton(QString::number(d), cycle[(d - 1) % 5], buttonSize, fontSize, 12, padBox);
        connect(b, &QAbstractButton::clicked, this, [this, d] { enterDigit(d); });
        flow->addWidget(b);
        pad_.append(b);
    }
    // Centre the wrapping pad: it is as wide as its buttons need, at most the page.
    const int padWidth = size * buttonSize.width() + (size - 1) * 8;
    // For 9 × 9 the pad wants 9 × 36 + 8 × 8 = 388 pixels; for 4 × 4 it wants 4 × 56 + 3 × 8 =
    // 248. Both may shrink to 240 and wrap.
    padBox->setMaximumWidth(padWidth);
    padBox->setMinimumWidth(std::min(padWidth, 240));
    column->addWidget(padBox, 0, Qt::AlignHCenter);
    column->addSpacing(8);

    clear_ = games::textButton(QStringLiteral("Borrar celda"));
    connect(clear_, &QAbstractButton::clicked, this, [this] { clearCell(); });
    column->addWidget(clear_, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto* refresh = new platform::ui::IconButton(QStringLiteral("refresh"), QStringLiteral("Nuevo juego"));
    refresh_ = refresh;
    connect(refresh, &QAbstractButton::clicked, this, [this] { newGame(); });
    scaffold_ = games::frameGamePage(this, title, body.scroll, {refresh});
}

QWidget* SudokuBoardScreen::grid() const { return grid_; }

void SudokuBoardScreen::selectCell(int row, int col)
{
    state_.select(row, col);
    grid_->update();
}

void SudokuBoardScreen::enterDigit(int digit)
{
    const bool solved = state_.setCell(digit);
    grid_->update();
    if (solved) {
        platform::ui::SnackBar::show(this, QString::fromUtf8(kSolved));
    }
}

void SudokuBoardScreen::clearCell()
{
    state_.clearCell();
    grid_->update();
}

void SudokuBoardScreen::newGame()
{
    state_.newGame();
    grid_->update();
}

void SudokuBoardScreen::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Only digits up to the board size count: on 4 × 4, keys 5 to 9 fall through to the later
    // checks and are passed on.
    if (key >= Qt::Key_1 && key <= Qt::Key_9 && key - Qt::Key_0 <= state_.size()) {
        enterDigit(key - Qt::Key_0);
        event->accept();
        return;
    }
    // 0 clears like Delete because 0 stands for an empty cell.
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace || key == Qt::Key_0) {
        clearCell();
        event->accept();
        return;
    }
    // Arrow keys move the selection.
    if (state_.selectedRow() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        int r = *state_.selectedRow();
        int c = *state_.selectedCol();
        switch (key) {
        case Qt::Key_Left: c = std::max(0, c - 1); break;
        case Qt::Key_Right: c = std::min(state_.size() - 1, c + 1); break;
        case Qt::Key_Up: r = std::max(0, r - 1); break;
        case Qt::Key_Down: r = std::min(state_.size() - 1, r + 1); break;
        default: QWidget::keyPressEvent(event); return;
        }
        selectCell(r, c);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace plenora
