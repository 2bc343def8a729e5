/*
 * Builds the Qt pages of the three memory games on top of their game states. Each constructor lays
 * out the widgets, wires taps and buttons into the state held in state_, and frames the body with
 * games::frameGamePage. refresh() then maps the current state onto titles, tile colours, icons and
 * visibility. Taps flow from the widgets into the state, and the pages read back only through the
 * state's getters. SquareTile and tileBoard are the tile pieces shared by the colour-sequence and
 * pairs boards.
 */
#include "features/habits/games/memory/color_sequence_game.h"
#include "features/habits/games/memory/order_memory_game.h"
#include "features/habits/games/memory/pairs_game.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "features/habits/games/game_kit.h"
#include "platform/ui/brightness.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/value_transition.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/scroll_column.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace plenora {

namespace {

// Five pastel colours for the order-memory slots; slot k takes kCycle[k % 5], so the sixth slot (k
// = 5) repeats the first colour.
const QColor kCycle[] = {AppColors::blush, AppColors::lavender, AppColors::mint, AppColors::peach, AppColors::butter};

// A square that keeps its width as its height.
class SquareTile : public QWidget {
public:
    // The tap callback may be empty; the fill starts transparent and moves to each new colour over
    // `change`.
    SquareTile(int side, double radius, std::chrono::milliseconds change, std::function<void()> onTap)
        : radius_(radius), onTap_(std::move(onTap)), fill_(Qt::transparent, this, change)
    {
        setFixedSize(side, side);
        setCursor(Qt::PointingHandCursor);
        // Each step of the colour transition repaints the tile, which is what makes the animated
        // fill visible.
        connect(&fill_, &platform::ui::ColorTransition::valueChanged, this, [this] { update(); });
    }

    // With animate the fill moves toward the new colour over the tile's transition time; without
    // it, the fill jumps. The icon and its colour change at once, and an empty icon paints
    // nothing.
    void setLook(const QColor& fill, const QString& icon, const QColor& iconColor, bool animate)
    {
        if (animate) {
            fill_.animateTo(fill);
        } else {
            fill_.setValue(fill);
        }
        icon_ = icon;
        iconColor_ = iconColor;
        update();
    }
    // The colour the fill is heading to, not the one painted partway through a transition.
    QColor shownFill() const { return fill_.target(); }
    QString icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Draws the largest centred square that fits, so the shape stays square even when the
        // widget is not.
        const double side = std::min(width(), height());
        const QRectF r((width() - side) / 2, (height() - side) / 2, side, side);
        QPainterPath path;
        path.addRoundedRect(r, radius_, radius_);
        p.fillPath(path, fill_.value());
        if (!icon_.isEmpty()) {
            // Icons are a fixed 32 units wide, centred on the tile whatever its side.
            const double s = 32;
            platform::ui::IconLoader::paint(p, QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s), icon_, iconColor_);
        }
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // Only the left button taps, and only when a callback was given.
        if (e->button() == Qt::LeftButton && onTap_) {
            onTap_();
        }
    }

private:
    double radius_;
    std::function<void()> onTap_;
    platform::ui::ColorTransition fill_;
    QString icon_;
    QColor iconColor_;
};

// The board of a tile game: `count` square tiles, `columns` to a row, in a glass card; a tap on
// tile i calls onTap(i). The tiles are appended to `tiles`.
GlassCard* tileBoard(int count, int columns, int side, double radius, int spacing, std::chrono::milliseconds change,
                     const std::function<void(int)>& onTap, QList<QWidget*>& tiles)
{
    // Tile i goes to row i / columns and column i % columns. With 4 tiles in 2 columns, tile 3
    // sits at row 1, column 1; the 12 pairs cards in 3 columns fill 4 rows.
    auto* board = new QWidget();
    auto* grid = new QGridLayout(board);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(spacing);
    for (int i = 0; i < count; ++i) {
        // The callback is captured by value together with the index, because the reference
        // parameter does not outlive this call.
        auto* tile = new SquareTile(side, radius, change, [onTap, i] { onTap(i); });
        grid->addWidget(tile, i / columns, i % columns);
        tiles.append(tile);
    }
    return new GlassCard(board, {.borderRadius = 16, .shadow = true, .blur = true});
}

}  // namespace

// --- colour sequence -----------------------------------------------------------------------------

ColorSequenceGame::ColorSequenceGame(platform::ProviderContainer&, QWidget* parent)
    : ColorSequenceGame(std::make_unique<QtTimerSource>(), platform::Rng(), parent)
{
}

// The state gets the timers and random source passed in; the container constructor supplies a Qt
// timer source and a default Rng, and never reads the container.
ColorSequenceGame::ColorSequenceGame(std::unique_ptr<TimerSource> timers, platform::Rng random, QWidget* parent)
    : GamePage(parent, QStringLiteral("ColorSequenceGame"), std::move(timers), std::move(random))
{
    const ScrollColumn body = makeScrollColumn(QMargins(16, 16, 16, 16), -1);  // -1: the style's spacing
    QVBoxLayout* column = body.column;
    auto tap = [this](int i) { state_->onTap(i); };
    // Four 150-unit tiles in two columns, each recolouring over 200 ms.
    column->addWidget(tileBoard(4, 2, 150, 20, 16, std::chrono::milliseconds(200), tap, tiles_), 0, Qt::AlignHCenter);
    column->addStretch(1);
    scaffold_ = games::frameGamePage(this, QString(), body.scroll);
    // refresh runs before start(), so the tiles have their resting look before the first round
    // begins.
    refresh();
    state_->start();
}

ColorSequenceGame::~ColorSequenceGame() = default;

void ColorSequenceGame::refresh()
{
    scaffold_->titleLabel()->setText(QStringLiteral("Secuencia · Nivel ") + QString::number(state_->level()));
    // One colour per tile by index; tiles_ holds the board's four tiles, matching these four
    // entries.
    const QColor colors[] = {AppColors::blush, AppColors::lavender, AppColors::mint, AppColors::peach};
    for (int i = 0; i < tiles_.size(); ++i) {
        // An empty lit() compares unequal to every index, so with no tile lit all four tiles stay
        // at 0.45 alpha.
        const bool lit = state_->lit() == i;
        static_cast<SquareTile*>(tiles_[i])->setLook(AppColors::withAlpha(colors[i], lit ? 1.0 : 0.45), {}, {}, true);
    }
}

// --- order memory --------------------------------------------------------------------------------

const QStringList& OrderMemoryGame::iconNames()
{
    // Indexed both by the numbers in the round's sequence and by the pick buttons, so it needs at
    // least kIcons (6) names.
    static const QStringList names{QStringLiteral("sunny"),        QStringLiteral("spa"),  QStringLiteral("favorite"),
                                   QStringLiteral("star"),         QStringLiteral("local_florist"),
                                   QStringLiteral("star_shine")};
    return names;
}

// The container is not read; the page runs on a Qt timer source and a default Rng.
OrderMemoryGame::OrderMemoryGame(platform::ProviderContainer&, QWidget* parent)
    : OrderMemoryGame(std::make_unique<QtTimerSource>(), platform::Rng(), parent)
{
}

OrderMemoryGame::OrderMemoryGame(std::unique_ptr<TimerSource> timers, platform::Rng random, QWidget* parent)
    : GamePage(parent, QStringLiteral("OrderMemoryGame"), std::move(timers), std::move(random))
{
    const ScrollColumn body = makeScrollColumn(QMargins(16, 16, 16, 16), 16);
    QVBoxLayout* column = body.column;
    prompt_ = new ThemedLabel(QString(), &AppTypography::titleMedium);
    prompt_->setAlignment(Qt::AlignCenter);
    column->addWidget(prompt_);

    slotsBox_ = new QWidget();
    auto* flow = new platform::ui::FlowLayout(slotsBox_, 16, 16);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setCentred(true);
    // All six slots exist from the start; refresh shows only as many as the round has items.
    for (int k = 0; k < 6; ++k) {
        auto* slot = new games::PadButton(QString(), AppColors::withAlpha(kCycle[k % 5], 0.6), QSize(64, 64), 16, 16, slotsBox_);
        // Slots only display the sequence, so mouse events pass through them.
        slot->setAttribute(Qt::WA_TransparentForMouseEvents);
        flow->addWidget(slot);
        slots_.append(slot);
    }
    // At least 64·4 + 16·3 = 304 units wide, so four slots fit on one row.
    slotsBox_->setMinimumWidth(64 * 4 + 16 * 3);
    column->addWidget(new GlassCard(slotsBox_, {.borderRadius = 16, .shadow = true, .blur = false}));

    picksBox_ = new QWidget();
    auto* picks = new platform::ui::FlowLayout(picksBox_, 8, 8);
    picks->setContentsMargins(0, 0, 0, 0);
    picks->setCentred(true);
    for (int i = 0; i < OrderMemoryGameState::kIcons; ++i) {
        auto* b = new games::PadButton(QString(), AppColors::withAlpha(AppColors::lavender, 0.5), QSize(52, 52), 16, 26, picksBox_);
        b->setIconName(iconNames()[i], 26);
        // Pick i reports icon index i, the same index the sequence uses.
        connect(b, &QAbstractButton::clicked, this, [this, i] { state_->onPick(i); });
        picks->addWidget(b);
        picks_.append(b);
    }
    // 52·6 + 8·5 = 352 units, the width of all six picks on one row.
    picksBox_->setMinimumWidth(52 * 6 + 8 * 5);
    column->addWidget(picksBox_, 0, Qt::AlignHCenter);

    retry_ = games::filledButton(QStringLiteral("Reintentar"));
    // Retry starts a new round in the state; refresh decides whether the button is visible.
    connect(retry_, &QAbstractButton::clicked, this, [this] { state_->startRound(); });
    column->addWidget(retry_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    scaffold_ = games::frameGamePage(this, QString(), body.scroll);
    state_->startRound();
}

OrderMemoryGame::~OrderMemoryGame() = default;

void OrderMemoryGame::refresh()
{
    using Phase = OrderMemoryGameState::Phase;
    const OrderMemoryGameState& s = *state_;
    scaffold_->titleLabel()->setText(QStringLiteral("Recuerda el orden · ") + QString::number(s.score()) +
                                     QStringLiteral(" pts"));
    // The prompt counts items only while the icons are shown; in the playing and lost phases it
    // asks for taps in order.
    prompt_->setText(s.phase() == Phase::showing ? QStringLiteral("Memoriza el orden (") + QString::number(s.itemCount()) +
                                                       QStringLiteral(" ítems)")
                                                 : QStringLiteral("Toca en el mismo orden"));
    // As many slots as the round's item count: after a loss, the 4 of the next round.
    for (int k = 0; k < slots_.size(); ++k) {
        auto* slot = static_cast<games::PadButton*>(slots_[k]);
        slot->setVisible(k < s.itemCount());
        // An icon shows only in the showing phase and only for slots inside the sequence; every
        // other visible slot shows a question mark.
        const bool shown = s.phase() == Phase::showing && k < int(s.sequence().size());
        slot->setIconName(shown ? iconNames()[s.sequence()[size_t(k)]] : QStringLiteral("question_mark"), 32);
    }
    // Picks are tappable only while playing and retry appears only after a loss, so the two never
    // show together.
    picksBox_->setVisible(s.phase() == Phase::playing);
    retry_->setVisible(s.phase() == Phase::lost);
}

// --- pairs ---------------------------------------------------------------------------------------

const QStringList& PairsGame::iconNames()
{
    // Card icons index this list, so every icon value in the deck must be below six.
    static const QStringList names{QStringLiteral("favorite"), QStringLiteral("star"),          QStringLiteral("spa"),
                                   QStringLiteral("sunny"),    QStringLiteral("local_florist"), QStringLiteral("star_shine")};
    return names;
}

PairsGame::PairsGame(platform::ProviderContainer&, QWidget* parent)
    : PairsGame(std::make_unique<QtTimerSource>(), platform::Rng(), parent)
{
}

PairsGame::PairsGame(std::unique_ptr<TimerSource> timers, platform::Rng random, QWidget* parent)
    : GamePage(parent, QStringLiteral("PairsGame"), std::move(timers), std::move(random))
{
    const ScrollColumn body = makeScrollColumn(QMargins(16, 16, 16, 16), -1);  // -1: the style's spacing
    QVBoxLayout* column = body.column;
    auto tap = [this](int k) { state_->onTap(k); };
    // Twelve 96-unit cards in three columns, each recolouring over 250 ms.
    column->addWidget(tileBoard(PairsGameState::kCards, 3, 96, 16, 8, std::chrono::milliseconds(250), tap, cards_), 0,
                      Qt::AlignHCenter);
    column->addStretch(1);
    // The new-game button is passed to frameGamePage along with the body and kept as refresh_ for
    // refreshButton().
    auto* again = new platform::ui::IconButton(QStringLiteral("refresh"), QStringLiteral("Nuevo juego"));
    refresh_ = again;
    connect(again, &QAbstractButton::clicked, this, [this] { state_->reset(); });
    scaffold_ = games::frameGamePage(this, QString(), body.scroll, {again});
    refresh();
}

PairsGame::~PairsGame() = default;

void PairsGame::refresh()
{
    const PairsGameState& s = *state_;
    scaffold_->titleLabel()->setText(QStringLiteral("Parejas · ") + QString::number(s.moves()) + QStringLiteral(" movs"));
    // The brightness is read once per refresh to pick the muted question-mark colour.
    const Brightness b = platform::ui::brightnessOf(this);
    for (int k = 0; k < cards_.size(); ++k) {
        // Card k of the state drives tile k, so the state must hold at least as many cards as the
        // board's twelve tiles.
        const CardData& c = s.cards()[size_t(k)];
        auto* tile = static_cast<SquareTile*>(cards_[k]);
        // Revealed and matched cards look the same: a lavender face showing the card's icon in
        // ink.
        if (c.revealed || c.matched) {
            tile->setLook(AppColors::withAlpha(AppColors::lavender, 0.5), iconNames()[c.icon], AppColors::ink, true);
        } else {
            tile->setLook(AppColors::withAlpha(AppColors::blush, 0.35), QStringLiteral("question_mark"),
                          b == Brightness::dark ? AppColors::inkMutedDark : AppColors::inkMuted, true);
        }
    }
}

}  // namespace plenora
