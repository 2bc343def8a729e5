/*
 * Builds the home page as one scrolling column: a heading, the Google Calendar card, the self-care
 * panels and weekly chart, a grid of shortcut tiles and a timeless-mode switch card. Page state is
 * read from the provider container. Listeners on the Google sync, timeless-mode and cycle-number
 * providers call refreshGoogle and refreshTimeless, which rewrite labels, icons and visibility
 * from the current values, and the constructor calls both once so the page starts in step. User
 * actions go the other way: the Google card runs connectGoogle, the switch writes through the
 * timeless-mode notifier, and tiles push routes on the router. Tiles are built only after the
 * window's first frame, into a grid that already reserves their room.
 */
#include "features/dashboard/dashboard_screen.h"

#include "core/providers/router_provider.h"
#include "core/providers/timeless_mode.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "features/google_calendar/google_calendar_service.h"
#include "features/google_calendar/google_calendar_sync.h"
#include "platform/async/log_failure.h"
#include "platform/ui/aspect_grid_layout.h"
#include "platform/ui/brightness.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/first_frame.h"
#include "platform/ui/icon_button.h"
#include "shared/widgets/desktop_wellness_widgets.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/icon_square.h"
#include "shared/widgets/script_heading.h"
#include "shared/widgets/scroll_column.h"
#include "shared/widgets/weekly_wellness_chart.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>

namespace plenora {

using namespace std::chrono_literals;

namespace {

// The Google card's small turning arc: 20 by 20, stroke 2.
class SmallSpinner : public QWidget {
public:
    // The animation runs from 0 to 1 in one second and loops without end (a loop count of -1).
    // Each value change repaints, and paintEvent turns the current value into the arc's start
    // angle.
    explicit SmallSpinner(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("googleSyncSpinner"));
        setFixedSize(20, 20);
        spin_.setStartValue(0.0);
        spin_.setEndValue(1.0);
        spin_.setDuration(1000);
        spin_.setLoopCount(-1);
        connect(&spin_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

protected:
    // The animation runs only while the spinner is shown. A hidden spinner, which is the case
    // whenever no sync is running, causes no repaints.
    void showEvent(QShowEvent*) override { spin_.start(); }
    void hideEvent(QHideEvent*) override { spin_.stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(AppColors::lavender, 2);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const double phase = spin_.currentValue().toDouble();
        // Qt arc angles are in sixteenths of a degree, and positive angles run counter-clockwise,
        // so negating the phase turns the arc clockwise. For example, phase 0.25 gives a start of
        // -1440 (-90°), and the span of 4320 draws three quarters of a circle. The rect is inset
        // by 1 so the 2-pixel stroke is not clipped at the widget's edge.
        p.drawArc(QRectF(rect()).adjusted(1, 1, -1, -1), int(std::lround(-phase * 360.0 * 16.0)), 270 * 16);
    }

private:
    QVariantAnimation spin_;
};

// The push runs from a zero-delay timer owned by context, so it happens only after the tap's own
// handling has returned. It is dropped if context is destroyed before the timer fires. The
// container is captured by reference and must outlive context.
void pushRoute(platform::ProviderContainer& container, QWidget* context, const QString& route)
{
    // After the tap has been handled.
    QTimer::singleShot(0, context, [&container, route] { container.read(routerProvider)->push(route); });
}

}  // namespace

// A function-local static, built on the first call and shared afterwards. Its order is the tile
// order, and entry 0 becomes the larger tile, since BentoTile sizes by index.
const std::array<Shortcut, 10>& dashboardShortcuts()
{
    static const std::array<Shortcut, 10> shortcuts{{
        {QStringLiteral("Mes"), QStringLiteral("Vista mensual atemporal"), QStringLiteral("calendar_view_month"),
         AppColors::lavender, QStringLiteral("/calendario/mensual")},
        {QStringLiteral("Semanas"), QStringLiteral("7 días en tarjetas"), QStringLiteral("view_week"), AppColors::mint,
         QStringLiteral("/calendario/semanal")},
        {QStringLiteral("Días"), QStringLiteral("Plan diario timeboxing"), QStringLiteral("today"), AppColors::peach,
         QStringLiteral("/calendario/diario")},
        {QStringLiteral("Notas"), QStringLiteral("Canvas y reflexiones"), QStringLiteral("sticky_note_2"),
         AppColors::butter, QStringLiteral("/notas")},
        {QStringLiteral("Juegos"), QStringLiteral("Entrena tu mente"), QStringLiteral("psychology"), AppColors::peach,
         QStringLiteral("/juegos")},
        {QStringLiteral("Metas"), QStringLiteral("Mapa vision board"), QStringLiteral("flag"), AppColors::blush,
         QStringLiteral("/metas")},
        {QStringLiteral("Comidas"), QStringLiteral("Plan semanal"), QStringLiteral("restaurant"), AppColors::mint,
         QStringLiteral("/comidas")},
        {QStringLiteral("Vision Board"), QStringLiteral("Tablero de sueños"), QStringLiteral("dashboard"),
         AppColors::butter, QStringLiteral("/vision-board")},
        {QStringLiteral("Brain dump"), QStringLiteral("Vaciado mental rápido"), QStringLiteral("psychology_alt"),
         AppColors::lavender, QStringLiteral("/brain-dump")},
        {QStringLiteral("Estudio"), QStringLiteral("Sesiones y progreso"), QStringLiteral("menu_book"),
         AppColors::lavender, QStringLiteral("/estudio")},
    }};
    return shortcuts;
}

// --- tiles -------------------------------------------------------------------------------------

BentoTile::BentoTile(const Shortcut& shortcut, int index, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), shortcut_(shortcut), index_(index)
{
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The icon square uses iconSize(): 32 for tile 0 and 26 for every other tile.
    column->addWidget(new IconSquare(shortcut.icon, shortcut.color, iconSize(), content), 0, Qt::AlignLeft);
    // The stretch pushes the label and subtitle down to the bottom of the tile.
    column->addStretch(1);
    const double size = labelSize();
    label_ = new ThemedLabel(shortcut.label, [size](Brightness b) { return AppTypography::titleMedium(b).withSize(size); },
                             content);
    subtitle_ = new ThemedLabel(shortcut.subtitle, [](Brightness b) { return AppTypography::bodySmall(b); }, content);
    subtitle_->setWordWrap(true);
    // Caps the subtitle at two lines plus 2 pixels. For example, a line spacing of 16 allows 34
    // pixels, and longer text is cut off.
    subtitle_->setMaximumHeight(subtitle_->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(label_);
    column->addWidget(subtitle_);
    GlassCardOptions options;
    // The tap goes to the GlassCard, so the whole card surface is the tap target.
    options.onTap = std::move(onTap);
    card_ = new GlassCard(content, options, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card_);
}

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // The switch is fixed at its sizeHint of 52 by 32, so layouts never stretch the drawing.
    setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    const Brightness b = platform::ui::brightnessOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The track is inset 2 pixels horizontally and 4 vertically, which gives a 48 by 24 pill
    // inside the 52 by 32 widget.
    const QRectF track = QRectF(rect()).adjusted(2, 4, -2, -4);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? AppColors::lavender : AppColors::withAlpha(AppTypography::mutedText(b), 0.35));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The knob is the track height less 6, so 18 pixels, with a 3-pixel margin. Unchecked, it sits
    // at x = 5; checked, it sits at 50 - 3 - 18 = 29.
    const double knob = track.height() - 6;
    const double x = isChecked() ? track.right() - 3 - knob : track.left() + 3;
    p.setBrush(isChecked() ? AppColors::ink : AppColors::white);
    p.drawEllipse(QRectF(x, track.top() + 3, knob, knob));
}

// --- the page ----------------------------------------------------------------------------------

DashboardScreen::DashboardScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("DashboardScreen"));
    // The marble shows through with no style sheet of the scroll area's own, which would style
    // every widget of the page again as it is added.
    const auto [scroll, page, column] =
        makeScrollColumn(QMargins(20, 20, 20, 96), 16, {.host = this, .transparentSheet = false});

    // 1. Heading.
    heading_ = new ScriptHeading(QStringLiteral("Guía de Atajos"), QStringLiteral("Tu agenda atemporal, siempre a mano"),
                                 36, true, page);
    // The heading is the column's first widget, above the Google card.
    column->addWidget(heading_);

    // 2. Google Calendar.
    auto* google = new QWidget();
    auto* googleRow = new QHBoxLayout(google);
    googleRow->setContentsMargins(0, 0, 0, 0);
    googleRow->setSpacing(14);
    // refreshGoogle later swaps this icon between "sync" when connected and "calendar_month" when
    // not.
    googleIconTile_ = new IconSquare(QStringLiteral("calendar_month"), AppColors::lavender, 24, google);
    googleRow->addWidget(googleIconTile_, 0, Qt::AlignVCenter);
    auto* googleText = new QVBoxLayout();
    googleText->setSpacing(2);
    googleTitle_ = new ThemedLabel(QStringLiteral("Google Calendar"),
                                   [](Brightness b) { return AppTypography::titleMedium(b); }, google);
    googleSubtitle_ = new ThemedLabel(QString(), [](Brightness b) { return AppTypography::bodySmall(b); }, google);
    googleSubtitle_->setWordWrap(true);
    googleText->addWidget(googleTitle_);
    googleText->addWidget(googleSubtitle_);
    googleRow->addLayout(googleText, 1);
    // The spinner and the open-calendar button share this end of the row. refreshGoogle shows
    // exactly one of them: the spinner while a sync runs, and the button otherwise.
    spinner_ = new SmallSpinner(google);
    googleRow->addWidget(spinner_, 0, Qt::AlignVCenter);
    openCalendar_ = new platform::ui::IconButton(QStringLiteral("open_in_new"), QStringLiteral("Abrir Google Calendar"),
                                                 google);
    // The returned task is handed to logFailure, so an error opening the calendar is only logged
    // with this message.
    connect(openCalendar_, &QAbstractButton::clicked, this, [this] {
        platform::logFailure(container_.read(googleCalendarServiceProvider)->openCalendar(),
                             QStringLiteral("home page: opening Google Calendar failed"));
    });
    googleRow->addWidget(openCalendar_, 0, Qt::AlignVCenter);
    GlassCardOptions googleOptions;
    // A tap anywhere else on the card starts sign-in and sync. The open button has its own click
    // handler.
    googleOptions.onTap = [this] {
        platform::logFailure(connectGoogle(), QStringLiteral("home page: Google sync failed"));
    };
    googleCard_ = new GlassCard(google, googleOptions, page);
    column->addWidget(googleCard_);

    // 3 and 4. Self-care panels and the weekly chart.
    column->addWidget(new DesktopWellnessWidgets(container_, page));
    // Both widgets get the container and read their own providers.
    column->addWidget(new WeeklyWellnessChart(container_, page));

    // 5. The shortcut tiles. They fade in from transparent once shown, so the window's first frame
    // draws none of them: at start-up they are made right after it, in room kept for them.
    tilesBox_ = new QWidget(page);
    // The grid takes its column count from columnsFor, which gives two or three columns depending
    // on the width.
    auto* grid = new platform::ui::AspectGridLayout(tilesBox_, &DashboardScreen::columnsFor, 1.15, 16);
    // Reserving room for all ten tiles keeps the page height from jumping when the tiles are added
    // after the first frame.
    grid->setReservedCount(int(dashboardShortcuts().size()));
    column->addWidget(tilesBox_);
    // buildTiles runs only once the first frame has been drawn, so tiles_ stays empty until then.
    platform::ui::FirstFrame::after(this, [this, grid] { buildTiles(grid); });

    // 6. Timeless mode.
    auto* timeless = new QWidget();
    auto* timelessRow = new QHBoxLayout(timeless);
    timelessRow->setContentsMargins(0, 0, 0, 0);
    auto* timelessColumn = new QVBoxLayout();
    timelessColumn->setSpacing(2);
    timelessColumn->addWidget(new ThemedLabel(QStringLiteral("Modo atemporal"),
                                              [](Brightness b) { return AppTypography::titleMedium(b); }, timeless));
    timelessText_ = new ThemedLabel(QString(), [](Brightness b) { return AppTypography::bodySmall(b); }, timeless);
    timelessText_->setWordWrap(true);
    timelessColumn->addWidget(timelessText_);
    timelessRow->addLayout(timelessColumn, 1);
    switch_ = new ToggleSwitch(timeless);
    switch_->setToolTip(QStringLiteral("Modo atemporal"));
    timelessRow->addWidget(switch_, 0, Qt::AlignVCenter);
    // Each user toggle is stored through the notifier. refreshTimeless blocks this signal when it
    // sets the switch itself, so provider updates are not written back.
    connect(switch_, &QAbstractButton::toggled, this, [this](bool on) {
        platform::logFailure(container_.notifier(timelessModeProvider).toggle(on),
                             QStringLiteral("home page: storing timeless mode failed"));
    });
    column->addWidget(new GlassCard(timeless, {}, page));
    column->addStretch(1);

    // The cycle number also feeds the timeless text, so a change in either the mode or the cycle
    // rewrites the card.
    container_.listen(googleCalendarSyncProvider, this, [this](const GoogleCalendarSyncState&) { refreshGoogle(); });
    container_.listen(timelessModeProvider, this, [this](const bool&) { refreshTimeless(); });
    container_.listen(cycleNumberProvider, this, [this](const int&) { refreshTimeless(); });
    // The listeners fire only on later changes, so both refreshes run here once to fill the labels
    // from the current values.
    refreshGoogle();
    refreshTimeless();
}

DashboardScreen::~DashboardScreen() = default;

void DashboardScreen::buildTiles(platform::ui::AspectGridLayout* grid)
{
    // The loop builds one tile for each shortcut, in array order. The index controls both the
    // tile's size (index 0 is larger) and its entrance delay.
    for (int i = 0; i < int(dashboardShortcuts().size()); ++i) {
        const Shortcut& s = dashboardShortcuts()[std::size_t(i)];
        // The route is copied into the tap lambda, so each tile keeps its own route string.
        const QString route = s.route;
        auto* tile = new BentoTile(s, i, [this, route] { pushRoute(container_, this, route); }, tilesBox_);
        grid->addWidget(tile);
        tiles_.append(tile);
        platform::ui::EntranceOptions entrance;
        entrance.slideFraction = 0.08;
        // The entrances are staggered 60 ms apart: tile 0 starts at once and tile 9 waits 540 ms.
        entrance.delay = 60ms * i;
        platform::ui::EntranceEffect::install(tile, entrance);
        tile->show();  // the box may be on screen already
    }
}

// A running sync takes priority over the connected state. In both of those cases the state's
// message, when present, replaces the default text. When disconnected, the fixed invitation is
// always shown and any message is ignored.
QString DashboardScreen::googleSubtitle(const GoogleCalendarSyncState& state)
{
    if (state.syncing) {
        return state.message.value_or(QStringLiteral("Sincronizando…"));
    }
    if (state.connected) {
        return state.message.value_or(QStringLiteral("Toca para sincronizar de nuevo"));
    }
    return QStringLiteral("Conectar cuenta y vincular calendarios");
}

QString DashboardScreen::timelessText(bool timeless, int cycle)
{
    // For example, timeless mode on with cycle 3 gives "Ciclo 3 activo — los meses no tienen año
    // fijo."
    if (timeless) {
        return QStringLiteral("Ciclo ") + QString::number(cycle) +
               QStringLiteral(" activo — los meses no tienen año fijo.");
    }
    return QStringLiteral("Modo calendario normal con año visible.");
}

// The comparison is strict: a width of 700 gives two columns, and 701 gives three.
int DashboardScreen::columnsFor(int width) { return width > 700 ? 3 : 2; }

QCoro::Task<void> DashboardScreen::connectGoogle()
{
    // QPointer becomes null if the page is destroyed while sign-in is awaited, and the check after
    // the await relies on that.
    QPointer<DashboardScreen> self(this);
    // The service is held by shared_ptr for the whole coroutine, so it stays alive across the
    // await even if the page does not.
    const std::shared_ptr<GoogleCalendarService> service = container_.read(googleCalendarServiceProvider);
    QCoro::Task<bool> signIn = service->signIn();
    const bool signedIn = co_await std::move(signIn);
    // A failed or cancelled sign-in, or a page deleted meanwhile, ends the coroutine here without
    // starting a sync.
    if (!signedIn || !self) {
        co_return;  // no account, or the page has gone: nothing changes
    }
    // Runs on after the page is left; its progress shows through the shared sync state.
    QCoro::Task<void> sync = self->container_.notifier(googleCalendarSyncProvider).connectAndSync();
    co_await std::move(sync);
}

void DashboardScreen::refreshGoogle()
{
    const GoogleCalendarSyncState state = container_.read(googleCalendarSyncProvider);
    // googleIcon_ keeps the chosen name so googleIcon() can report which icon is shown.
    googleIcon_ = state.connected ? QStringLiteral("sync") : QStringLiteral("calendar_month");
    googleIconTile_->setIcon(googleIcon_);
    googleSubtitle_->setText(googleSubtitle(state));
    // The spinner and the open button are always toggled as a pair, keyed to state.syncing.
    spinner_->setVisible(state.syncing);
    openCalendar_->setVisible(!state.syncing);
}

void DashboardScreen::refreshTimeless()
{
    const bool timeless = container_.read(timelessModeProvider);
    timelessText_->setText(timelessText(timeless, container_.read(cycleNumberProvider)));
    // Without the blocker, setChecked would emit toggled and send the provider's own value back
    // through notifier().toggle.
    const QSignalBlocker blocker(switch_);
    switch_->setChecked(timeless);
}

}  // namespace plenora
