/*
 * Builds the crossword screen around one MiniCrosswordScreenState: a painted grid, clue tiles
 * grouped across and then down, and an on-screen keyboard shown only in narrow windows. Every
 * input path (a grid click, a clue tap, a physical key or an on-screen key) goes through the
 * screen. The screen updates state_, calls rebuild() to refresh the title and repaint the grid,
 * and after each edit calls checkComplete(). The grid view holds no state of its own and reads
 * everything from the screen on each paint.
 */
#include "features/habits/games/puzzles/mini_crossword_screen.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "features/habits/games/game_kit.h"
#include "platform/ui/brightness.h"
#include "platform/ui/dialogs.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/scroll_column.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace plenora {

using State = MiniCrosswordScreenState;

// The grid: 5 columns of 44-point cells, blocks left empty.
class CrosswordGridView : public QWidget {
public:
    static constexpr int kCell = 44;

    explicit CrosswordGridView(MiniCrosswordScreen* screen) : screen_(screen)
    {
        // 5 × 44 = 220 by 9 × 44 = 396 units, one cell for each 44-unit square.
        setFixedSize(State::kCols * kCell, State::kRows * kCell);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const State& s = screen_->state();
        const Brightness b = platform::ui::brightnessOf(this);
        const bool dark = b == Brightness::dark;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QFont numberFont = AppTypography::labelMedium(b).withSize(9).withWeight(600).font();
        QFont letterFont = AppTypography::labelLarge(b).withSize(20).withWeight(700).font();
        for (int r = 0; r < State::kRows; ++r) {
            for (int c = 0; c < State::kCols; ++c) {
                if (State::isBlock(r, c)) {
                    continue;
                }
                // Each cell keeps a 1-unit gap from its neighbours.
                const QRectF rect = QRectF(c * kCell, r * kCell, kCell, kCell).adjusted(1, 1, -1, -1);
                const bool selected = s.selected() == std::make_pair(r, c);
                QColor fill;
                QPen border;
                // The selected cell gets the strongest tint and a 2-unit lavender border; the
                // other cells of the active word get a lighter tint.
                if (selected) {
                    fill = AppColors::withAlpha(AppColors::lavender, 0.6);
                    border = QPen(AppColors::lavender, 2);
                } else {
                    fill = s.isInActiveWord(r, c) ? AppColors::withAlpha(AppColors::lavender, 0.25)
                                                  : (dark ? AppColors::nightBackground : AppColors::cream);
                    border = QPen(AppColors::withAlpha(AppColors::inkMuted, 0.4), 1);
                }
                // Half the pen width comes off each side so the stroke stays inside the cell rect:
                // 1 unit for the selected cell's 2-unit pen.
                const qreal inset = border.widthF() / 2;
                QPainterPath path;
                path.addRoundedRect(rect.adjusted(inset, inset, -inset, -inset), 4, 4);
                p.fillPath(path, fill);
                p.setPen(border);
                p.drawPath(path);
                // Clue numbers sit small in the top-left corner of each start cell.
                if (const std::optional<int> n = s.cellNumber(r, c)) {
                    p.setFont(numberFont);
                    p.setPen(AppColors::inkMuted);
                    p.drawText(rect.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(*n));
                }
                const QString e = s.entry(r, c).value_or(QString());
                if (!e.isEmpty()) {
                    p.setFont(letterFont);
                    // A letter that matches the solution turns mint, giving feedback cell by cell;
                    // entries are stored upper-cased, so a plain comparison works.
                    p.setPen(e == QString(State::solutionAt(r, c)) ? AppColors::mint : AppTypography::text(b));
                    p.drawText(rect, Qt::AlignCenter, e);
                }
            }
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // Integer division maps a point to its cell: a press at (100, 200) gives column 2, row 4,
        // the A of BAÑO.
        const int c = int(event->position().x()) / kCell;
        const int r = int(event->position().y()) / kCell;
        // Presses on blocks are ignored, and so are points beyond the grid, which isBlock counts
        // as blocks.
        if (!State::isBlock(r, c)) {
            screen_->selectCell(r, c);
        }
    }

private:
    MiniCrosswordScreen* screen_;
};

ClueTile::ClueTile(int number, const QString& clue, std::function<void()> onTap, QWidget* parent) : QWidget(parent)
{
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* num = new ThemedLabel(QString::number(number) + QStringLiteral("."),
                                [](Brightness b) { return AppTypography::labelLarge(b).withColor(AppColors::lavender); });
    layout->addWidget(num);
    auto* text = new ThemedLabel(clue, &AppTypography::bodyMedium);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    // The whole card is the tap target and runs onTap.
    card_ = new GlassCard(row, {.padding = QMarginsF(16, 12, 16, 12), .onTap = std::move(onTap), .borderRadius = 16});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card_);
}

MobileKeyboard::MobileKeyboard(std::function<void(const QString&)> onLetter, std::function<void()> onBackspace,
                               QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Three rows of a Spanish layout, with Ñ at the end of the second row.
    const QStringList rows{QStringLiteral("QWERTYUIOP"), QStringLiteral("ASDFGHJKLÑ"), QStringLiteral("ZXCVBNM")};
    for (const QString& letters : rows) {
        auto* line = new QHBoxLayout();
        line->setSpacing(4);
        line->addStretch(1);
        for (const QChar ch : letters) {
            const QString letter(ch);
            auto* key = new games::PadButton(letter, AppColors::withAlpha(AppColors::lavender, 0.35), QSize(32, 40), 12, 8);
            // Each key captures its own letter by value and hands it to onLetter.
            connect(key, &QAbstractButton::clicked, this, [onLetter, letter] { onLetter(letter); });
            line->addWidget(key);
            keys_.append(key);
        }
        line->addStretch(1);
        column->addLayout(line);
    }
    // The backspace key also carries "⌫" as its text, so key() finds it under that string.
    auto* back = new games::PadButton(QStringLiteral("⌫"), AppColors::withAlpha(AppColors::lavender, 0.35), QSize(72, 40), 12, 8);
    back->setIconName(QStringLiteral("backspace"), 20);
    back->setToolTip(QStringLiteral("Borrar"));
    connect(back, &QAbstractButton::clicked, this, [onBackspace] { onBackspace(); });
    column->addWidget(back, 0, Qt::AlignHCenter);
    keys_.append(back);
}

// Finds a key by its text, or returns nullptr when none matches.
QAbstractButton* MobileKeyboard::key(const QString& letter) const
{
    for (QAbstractButton* k : keys_) {
        if (k->text() == letter) {
            return k;
        }
    }
    return nullptr;
}

// The container is not read.
MiniCrosswordScreen::MiniCrosswordScreen(platform::ProviderContainer&, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MiniCrosswordScreen"));
    const ScrollColumn body = makeScrollColumn(QMargins(16, 8, 16, 24), 12);
    QVBoxLayout* column = body.column;

    grid_ = new CrosswordGridView(this);
    column->addWidget(grid_, 0, Qt::AlignHCenter);
    auto* help = new ThemedLabel(
        QStringLiteral("Toca una casilla y escribe. Toca de nuevo para cambiar horizontal/vertical."), &AppTypography::bodySmall);
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignCenter);
    column->addWidget(help);

    // Adds a heading followed by the clues of one direction, in the order clues() lists them.
    auto addClues = [this, column](const QString& heading, bool across) {
        column->addWidget(new ThemedLabel(heading, &AppTypography::titleMedium));
        for (const CrosswordClue& clue : State::clues()) {
            if (clue.across != across) {
                continue;
            }
            // The clue is copied so the tap callback holds its own value.
            const CrosswordClue copy = clue;
            // A clue tap selects the clue's start cell and direction, repaints, and moves focus so
            // that typing follows.
            auto* tile = new ClueTile(clue.number, clue.clue, [this, copy] {
                state_.selectClue(copy);
                rebuild();
                askFocus();
            });
            column->addWidget(tile);
            clueTiles_.append(tile);
        }
    };
    addClues(QStringLiteral("Horizontales"), true);
    addClues(QStringLiteral("Verticales"), false);

    keyboardBox_ = new QWidget();
    auto* kbColumn = new QVBoxLayout(keyboardBox_);
    kbColumn->setContentsMargins(0, 0, 0, 0);
    kbColumn->setSpacing(12);
    kbColumn->addWidget(new ThemedLabel(QStringLiteral("Teclado"), &AppTypography::titleMedium));
    keyboard_ = new MobileKeyboard([this](const QString& l) { typeLetter(l); }, [this] { backspace(); });
    kbColumn->addWidget(keyboard_);
    column->addWidget(keyboardBox_);
    column->addStretch(1);
    // Hidden until placeKeyboard runs on show or resize.
    keyboardBox_->hide();

    scaffold_ = games::frameGamePage(this, QString(), body.scroll);
    rebuild();
}

QWidget* MiniCrosswordScreen::grid() const { return grid_; }

QPoint MiniCrosswordScreen::cellCentre(int row, int col) const
{
    // The centre of a cell in grid coordinates: (4,2) gives (2·44 + 22, 4·44 + 22) = (110, 198).
    return {col * CrosswordGridView::kCell + CrosswordGridView::kCell / 2,
            row * CrosswordGridView::kCell + CrosswordGridView::kCell / 2};
}

bool MiniCrosswordScreen::isKeyboardShown() const { return !keyboardBox_->isHidden(); }

void MiniCrosswordScreen::rebuild()
{
    // The title shows filled cells over total cells, "0/15" on a fresh grid.
    scaffold_->titleLabel()->setText(QStringLiteral("Crucigrama mini · ") + QString::number(state_.filledCells()) +
                                     QStringLiteral("/") + QString::number(state_.totalCells()));
    grid_->update();
}

void MiniCrosswordScreen::askFocus() { scaffold_->setFocus(Qt::OtherFocusReason); }

void MiniCrosswordScreen::selectCell(int row, int col)
{
    state_.selectCell(row, col);
    rebuild();
    askFocus();
}

void MiniCrosswordScreen::typeLetter(const QString& letter)
{
    // Nothing is redrawn or checked when no cell is selected.
    if (state_.typeLetter(letter)) {
        rebuild();
        checkComplete();
    }
}

void MiniCrosswordScreen::backspace()
{
    if (state_.backspace()) {
        rebuild();
        checkComplete();
    }
}

void MiniCrosswordScreen::checkComplete()
{
    // Nothing happens while the screen is hidden. Each accepted edit that leaves the grid complete
    // counts another completion and opens another dialog.
    if (!state_.isComplete() || !isVisible()) {
        return;
    }
    ++completions_;
    auto* text = new QLabel(QStringLiteral("Excelente — tus hábitos saludables brillan."));
    // Plain-text format, so the message is never read as rich text.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    auto* dialog = new platform::ui::Dialog(this, QStringLiteral("¡Crucigrama completado!"), text,
                                            {{QStringLiteral("Genial"), true}});
    dialog->open();
}

void MiniCrosswordScreen::keyPressEvent(QKeyEvent* event)
{
    // Keys the state rejects go to QWidget's handler, which leaves them to the parent.
    if (state_.onKey(*event)) {
        event->accept();
        rebuild();
        checkComplete();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MiniCrosswordScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeKeyboard();
}

void MiniCrosswordScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeKeyboard();
}

void MiniCrosswordScreen::placeKeyboard()
{
    // The top-level window's width decides, so the keyboard follows the window rather than this
    // widget's column.
    const int windowWidth = window() ? window()->width() : width();
    keyboardBox_->setVisible(windowWidth < kKeyboardBelow);
}

}  // namespace plenora
