/*
 * Shows the word-search game: a row of word chips above a square letter grid inside a glass card.
 * LetterGrid paints straight from the screen's WordSearchScreenState and turns a press into a row
 * and column for tapCell(). tapCell() passes the tap to the state, recolours every chip from the
 * found list, repaints the grid, and shows a snack bar once the state reports all words found. The
 * grid and cellCentre() share board() for their geometry, so a point from cellCentre() maps back
 * to the same cell.
 */
#include "features/habits/games/puzzles/word_search_screen.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "features/habits/games/game_kit.h"
#include "platform/ui/brightness.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace plenora {

namespace {

// The 10 × 10 letters, square, as large as the card lets them be.
class LetterGrid : public QWidget {
public:
    // Keeps a back pointer to the screen so it can read the state while painting and pass taps on
    // to it.
    explicit LetterGrid(WordSearchScreen* screen) : screen_(screen)
    {
        setMinimumSize(200, 200);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setCursor(Qt::PointingHandCursor);
    }

    QRectF board() const
    {
        // A 400 × 300 widget gives a 300 px square, shifted 50 px from the left and not shifted
        // vertically.
        const double side = std::min(width(), height());
        return {(width() - side) / 2, (height() - side) / 2, side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const WordSearchScreenState& s = screen_->state();
        const Brightness b = platform::ui::brightnessOf(this);
        const QRectF area = board();
        const double cell = area.width() / WordSearchGenerator::kSize;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The letter size follows the cell and is held between 11 and 20. A 30 px cell gives 13.5,
        // and a 50 px cell would give 22.5, so it is capped at 20.
        const TextStyle style = AppTypography::labelLarge(b).withSize(std::clamp(cell * 0.45, 11.0, 20.0));
        p.setFont(style.font());
        for (int r = 0; r < WordSearchGenerator::kSize; ++r) {
            for (int c = 0; c < WordSearchGenerator::kSize; ++c) {
                const QRectF rect(area.left() + c * cell, area.top() + r * cell, cell, cell);
                // The first cell of an unfinished pair is tinted, so the player can see which cell
                // is waiting for its partner.
                if (s.firstCell() == std::make_pair(r, c)) {
                    p.fillRect(rect, AppColors::withAlpha(AppColors::peach, 0.5));
                }
                p.setPen(QPen(AppColors::glassBorder(b), 0.5));
                p.drawRect(rect);
                p.setPen(style.color);
                p.drawText(rect, Qt::AlignCenter, s.gen().grid()[size_t(r)][size_t(c)]);
            }
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QRectF area = board();
        if (!area.contains(event->position())) {
            return;
        }
        const double cell = area.width() / WordSearchGenerator::kSize;
        // The min() keeps a press on the board's far edge inside the grid. With 30 px cells, a
        // press 300 px in gives 10, which becomes 9.
        const int c = std::min(WordSearchGenerator::kSize - 1, int((event->position().x() - area.left()) / cell));
        const int r = std::min(WordSearchGenerator::kSize - 1, int((event->position().y() - area.top()) / cell));
        screen_->tapCell(r, c);
    }

private:
    WordSearchScreen* screen_;
};

// Chips are mint once their word is found and light lavender until then.
QColor chipFill(bool found)
{
    return found ? AppColors::withAlpha(AppColors::mint, 0.6) : AppColors::withAlpha(AppColors::lavender, 0.3);
}

}  // namespace

WordSearchScreen::WordSearchScreen(platform::ProviderContainer&, QWidget* parent) : WordSearchScreen(platform::Rng(), parent) {}

// Each screen builds a new state, and that state generates a new grid from the given Rng.
WordSearchScreen::WordSearchScreen(platform::Rng random, QWidget* parent) : QWidget(parent), state_(std::move(random))
{
    setObjectName(QStringLiteral("WordSearchScreen"));
    build();
}

void WordSearchScreen::build()
{
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(0);

    auto* chipBox = new QWidget();
    auto* flow = new platform::ui::FlowLayout(chipBox, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& w : WordSearchScreenState::wordList()) {
        // The chips come from the fixed word list, so each word has a chip whether or not it was
        // placed. Every chip starts unfound.
        auto* chip = new games::Pill(w, chipFill(false), chipBox);
        flow->addWidget(chip);
        chips_.append(chip);
    }
    column->addWidget(chipBox);
    column->addSpacing(16);

    auto* grid = new LetterGrid(this);
    grid_ = grid;
    // Stretch factor 1 lets the card take all the height the chips leave.
    column->addWidget(new GlassCard(grid, {.borderRadius = 16, .shadow = true, .blur = true}), 1);

    scaffold_ = games::frameGamePage(this, QStringLiteral("Sopa de letras"), body);
}

QPoint WordSearchScreen::cellCentre(int row, int col) const
{
    // The cast holds because build() always stores a LetterGrid in grid_.
    const QRectF area = static_cast<LetterGrid*>(grid_)->board();
    const double cell = area.width() / WordSearchGenerator::kSize;
    return QPointF(area.left() + (col + 0.5) * cell, area.top() + (row + 0.5) * cell).toPoint();
}

void WordSearchScreen::tapCell(int row, int col)
{
    const bool all = state_.onCellTap(row, col);
    for (games::Pill* chip : chips_) {
        // All chips are recoloured on each tap, matching each chip's text against the found list.
        chip->setFill(chipFill(state_.found().contains(chip->text())));
    }
    grid_->update();
    // onCellTap() reports all found only after the second tap of a pair, so the message never
    // appears on a first tap.
    if (all) {
        platform::ui::SnackBar::show(this, QString::fromUtf8(kAllFound));
    }
}

}  // namespace plenora
