/*
 * Builds the games hub: a back header, a three-tab bar, and a stack holding one scrolling GameList
 * per tab, where each card pushes its game's route. GamesHubScreenState holds the selected tab.
 * The bar's currentChanged feeds setIndex, and indexChanged moves both the bar and the stack, so
 * taps and swipes share one path. The screen filters mouse events on the stack and on every child
 * it has at construction to spot horizontal drags, cancels the tap of the card under a drag, and
 * on release turns the drag distance into a swipe.
 */
#include "features/habits/games/games_hub_screen.h"

#include "core/providers/router_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "features/habits/games/game_kit.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/icon_loader.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/page_back_keys.h"
#include "shared/widgets/script_heading.h"
#include "shared/widgets/scroll_column.h"
#include "shared/widgets/shell_back_header.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace plenora {

const std::vector<std::vector<GameItem>>& gameItemsByTab()
{
    // Built once, on the first call. The outer order matches gameTabTitles(), with four, five and
    // two cards, so the tab count must stay equal to kTabs (3).
    static const std::vector<std::vector<GameItem>> items{
        {
            {QStringLiteral("Secuencia de colores"), QStringLiteral("Memoria visual tipo Simon"), QStringLiteral("palette"),
             AppColors::peach, QStringLiteral("/juegos/memoria")},
            {QStringLiteral("Parejas"), QStringLiteral("Encuentra pares de íconos"), QStringLiteral("style"), AppColors::blush,
             QStringLiteral("/juegos/parejas")},
            {QStringLiteral("Recuerda el orden"), QStringLiteral("Memoriza y repite la secuencia"),
             QStringLiteral("format_list_numbered"), AppColors::lavender, QStringLiteral("/juegos/orden")},
            {QStringLiteral("Palabra del día"), QStringLiteral("Memoria verbal"), QStringLiteral("record_voice_over"),
             AppColors::butter, QStringLiteral("/juegos/palabra")},
        },
        {
            {QStringLiteral("Sudoku 4×4"), QStringLiteral("Lógica rápida · ~2 min"), QStringLiteral("grid_4x4"),
             AppColors::lavender, QStringLiteral("/juegos/sudoku")},
            {QStringLiteral("Sudoku 9×9"), QStringLiteral("Clásico diario"), QStringLiteral("grid_on"), AppColors::mint,
             QStringLiteral("/juegos/sudoku9")},
            {QStringLiteral("Sopa de letras"), QStringLiteral("Palabras de tus metas"), QStringLiteral("text_fields"),
             AppColors::peach, QStringLiteral("/juegos/sopa")},
            {QStringLiteral("Anagramas"), QStringLiteral("Ordena las letras"), QStringLiteral("shuffle"), AppColors::blush,
             QStringLiteral("/juegos/anagrama")},
            {QStringLiteral("Crucigrama mini"), QStringLiteral("Pistas de bienestar"), QStringLiteral("quiz"),
             AppColors::butter, QStringLiteral("/juegos/crucigrama")},
        },
        {
            {QStringLiteral("Reto de racha"), QStringLiteral("Completa hábitos hoy"), QStringLiteral("local_fire_department"),
             AppColors::mint, QStringLiteral("/juegos/reto")},
            {QStringLiteral("Quiz de metas"), QStringLiteral("Preguntas sobre tus metas"), QStringLiteral("psychology"),
             AppColors::lavender, QStringLiteral("/juegos/quiz")},
        },
    };
    return items;
}

const QStringList& gameTabTitles()
{
    // Tab i of the bar and list i of the stack both come from index i here and in
    // gameItemsByTab().
    static const QStringList titles{QStringLiteral("Memoria"), QStringLiteral("Lógica"), QStringLiteral("Hábitos")};
    return titles;
}

namespace {

// The square icon tile: the icon in ink on the accent at 55 %.
class IconTile : public QWidget {
public:
    IconTile(QString icon, QColor accent) : icon_(std::move(icon)), accent_(std::move(accent)) { setFixedSize(48, 48); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::withAlpha(accent_, 0.55));
        p.drawRoundedRect(QRectF(rect()), 16, 16);
        // Centres a 24 px icon in the 48 px tile: (48 − 24) / 2 = 12.
        platform::ui::IconLoader::paint(p, QRectF(12, 12, 24, 24), icon_, AppColors::ink);
    }

private:
    QString icon_;
    QColor accent_;
};

class Chevron : public QWidget {
public:
    Chevron() { setFixedSize(24, 24); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Painted in the muted text colour of the widget's current brightness.
        platform::ui::IconLoader::paint(p, QRectF(rect()), QStringLiteral("chevron_right"),
                                        AppTypography::mutedText(platform::ui::brightnessOf(this)));
    }
};

}  // namespace

GameList::GameList(platform::ProviderContainer& container, const std::vector<GameItem>& items, QWidget* parent)
    : QWidget(parent)
{
    // Room below the last card for the shell's brain-dump button (40 high, 16 from the bottom),
    // so that the list scrolled to its end shows every card whole.
    const ScrollColumn body = makeScrollColumn(QMargins(20, 12, 20, 72), 12);
    QVBoxLayout* column = body.column;
    // The tap lambdas keep this pointer, so the container must outlive the cards.
    platform::ProviderContainer* c = &container;
    for (const GameItem& item : items) {
        auto* row = new QWidget();
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(16);
        layout->addWidget(new IconTile(item.icon, item.accent));
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto* title = new ThemedLabel(item.title, &AppTypography::titleMedium);
        auto* subtitle = new ThemedLabel(item.subtitle, &AppTypography::bodySmall);
        // An ignored horizontal size hint keeps a long title or subtitle from widening the row
        // past the list.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(title);
        texts->addWidget(subtitle);
        // Stretch 1 gives the texts the leftover width, which pushes the chevron to the right
        // edge.
        layout->addLayout(texts, 1);
        layout->addWidget(new Chevron());
        const QString route = item.route;
        auto* card = new GlassCard(row, {.onTap =
                                             [c, route] {
                                                 // After the tap has been handled: the push replaces the view.
                                                 QTimer::singleShot(0, [c, route] { c->read(routerProvider)->push(route); });
                                             },
                                         .borderRadius = 16,
                                         .shadow = true,
                                         .blur = false});
        // Names such as "gameCard:/juegos/sudoku" let a card be found by its route.
        card->setObjectName(QStringLiteral("gameCard:") + route);
        column->addWidget(card);
        cards_.append(card);
    }
    // Keeps the cards at the top when they don't fill the height.
    column->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(body.scroll);
}

void GamesHubScreenState::setIndex(int index)
{
    // Out-of-range values are pinned to a tab: 5 becomes 2 and −1 becomes 0.
    index = std::clamp(index, 0, kTabs - 1);
    // Emitting only on a change ends the loop: setCurrentIndex on the bar to the same index emits
    // no currentChanged, so setIndex isn't re-entered.
    if (index != index_) {
        index_ = index;
        emit indexChanged(index_);
    }
}

bool GamesHubScreenState::swipe(double dx)
{
    // Below 48 px nothing moves. A negative dx (a drag to the left) goes to the next tab. For
    // example, dx = −60 goes from tab 0 to tab 1 and returns true, but at tab 2 the clamp keeps 2
    // and it returns false.
    if (std::abs(dx) < kSwipe) {
        return false;
    }
    const int before = index_;
    setIndex(index_ + (dx < 0 ? 1 : -1));
    return index_ != before;
}

GamesHubScreen::GamesHubScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), tabs_(new GamesHubScreenState(this))
{
    setObjectName(QStringLiteral("GamesHubScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 16, 12, 0);
    column->setSpacing(8);

    header_ = new ShellBackHeader(
        new ScriptHeading(QStringLiteral("Entrena tu mente"), QStringLiteral("Memoria · Lógica · Hábitos"), 28, false),
        QStringLiteral("/habitos"));
    column->addWidget(header_);
    // Escape, Alt+Left and the mouse's back button do what the back arrow does.
    new PageBackKeys(this, [this] { header_->backButton()->click(); });

    tabBar_ = new QTabBar();
    tabBar_->setObjectName(QStringLiteral("gamesTabBar"));
    tabBar_->setExpanding(true);
    tabBar_->setDrawBase(false);
    // Focus comes only by keyboard tabbing, so clicking a tab doesn't take focus.
    tabBar_->setFocusPolicy(Qt::TabFocus);
    for (const QString& t : gameTabTitles()) {
        tabBar_->addTab(t);
    }
    // Labels in the theme's text colour (ink in the light theme) on no fill; the selected tab
    // underlined in lavender. Set once, here.
    const TextStyle label = AppTypography::labelLarge(Brightness::light);
    // The tab label colour comes from the palette's window-text role, and the selected underline
    // uses lavender's RGB values.
    tabBar_->setStyleSheet(QStringLiteral("QTabBar::tab { background: transparent; border: none; color: palette(window-text);"
                                          " padding: 10px 12px; font-family: \"%1\"; font-size: %2px; font-weight: 600;"
                                          " border-bottom: 2px solid transparent; }"
                                          "QTabBar::tab:selected { border-bottom: 2px solid rgb(%3, %4, %5); }")
                               .arg(label.family).arg(label.size)
                               .arg(AppColors::lavender.red()).arg(AppColors::lavender.green()).arg(AppColors::lavender.blue()));
    column->addWidget(tabBar_);

    stack_ = new QStackedWidget();
    // Stack page i is the list for tab i.
    for (const auto& items : gameItemsByTab()) {
        auto* list = new GameList(container, items);
        stack_->addWidget(list);
        lists_.append(list);
    }
    column->addWidget(stack_, 1);

    // A tap on the bar goes through the state like a swipe, and the state then drives both the bar
    // and the stack.
    connect(tabBar_, &QTabBar::currentChanged, tabs_, &GamesHubScreenState::setIndex);
    connect(tabs_, &GamesHubScreenState::indexChanged, this, [this](int i) {
        tabBar_->setCurrentIndex(i);
        stack_->setCurrentIndex(i);
    });
    // Must run after the lists are built: only widgets that exist now are watched, so children
    // added later don't take part in swipes.
    watchDrags(stack_);
}

void GamesHubScreen::watchDrags(QWidget* root)
{
    root->installEventFilter(this);
    for (QWidget* w : root->findChildren<QWidget*>()) {
        w->installEventFilter(this);
    }
}

// Only observes: every event is passed on to QWidget::eventFilter, so children still get their
// presses and taps.
bool GamesHubScreen::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            pressing_ = true;
            dragging_ = false;
            // Global positions keep distances comparable even though the press and the moves may
            // reach different child widgets.
            pressAt_ = e->globalPosition();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (pressing_ && !dragging_) {
            const QPointF d = e->globalPosition() - pressAt_;
            // A drag starts at 48 px across and more than twice the vertical distance. (50, 20)
            // starts one (50 > 40); (50, 30) doesn't yet (50 < 60), but it may as the pointer
            // moves on.
            if (std::abs(d.x()) >= GamesHubScreenState::kSwipe && std::abs(d.x()) > 2 * std::abs(d.y())) {
                dragging_ = true;
                // A drag is no tap: let the card under the press give it up.
                for (QObject* o = watched; o; o = o->parent()) {
                    if (auto* card = qobject_cast<GlassCard*>(o)) {
                        // A move to (−10000, −10000) with the left button still held puts the
                        // pointer far outside the card.
                        QMouseEvent away(QEvent::MouseMove, QPointF(-10000, -10000), QPointF(-10000, -10000),
                                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                        QCoreApplication::sendEvent(card, &away);
                        break;
                    }
                }
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (pressing_ && e->button() == Qt::LeftButton) {
            pressing_ = false;
            // Only a drag that passed the threshold swipes, and only its horizontal distance
            // counts. A plain press and release leaves the tab as it is.
            if (dragging_) {
                dragging_ = false;
                tabs_->swipe(e->globalPosition().x() - pressAt_.x());
            }
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace plenora
