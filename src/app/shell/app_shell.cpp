/*
 * Builds the frame around the router's pages. QuickNavButton is one section button; QuickAccessBar
 * puts a scrolling row of them, the sync badge and a settings button on a glass strip; MainColumn
 * stacks that bar over the host's branch area and floats the brain-dump button in the bottom-left
 * corner; AppShell sets the column on a marble background under the update banner, next to or
 * under a month tab bar. The host's branch changes keep the bar's selection in step and the
 * selected month provider keeps the tabs in step, while the shell's width decides between a
 * vertical and a horizontal tab bar.
 */
#include "shell/app_shell.h"

#include "core/providers/date_providers.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_decorations.h"
#include "features/sync/sync_status.h"
#include "features/updates/update_availability_banner.h"
#include "features/wellness/brain_dump_fab.h"
#include "platform/ui/box_decoration.h"
#include "platform/ui/brightness.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/icon_loader.h"
#include "router/app_router.h"
#include "shared/widgets/marble_background.h"
#include "shared/widgets/month_tab_bar.h"
#include "shared/widgets/sync_status_badge.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <chrono>

namespace plenora {

using platform::ui::brightnessOf;

// --- QuickNavButton ------------------------------------------------------------------------

QuickNavButton::QuickNavButton(const NavItem& item, bool selected, QWidget* parent)
    : QAbstractButton(parent), item_(item), selected_(selected),
      tint_(selected ? 1.0 : 0.0, this, std::chrono::milliseconds(300))
{
    setObjectName(QStringLiteral("QuickNavButton"));
    setText(QString::fromUtf8(item.label));
    setFixedSize(72, 52);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // tint_ starts at the final value for the initial selection, so no animation runs at creation;
    // each step of a later change repaints the button.
    connect(&tint_, &platform::ui::ValueTransition::valueChanged, this, [this] { update(); });
}

void QuickNavButton::setSelected(bool selected)
{
    // A repeated call leaves a running animation alone instead of starting it again.
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    tint_.animateTo(selected ? 1.0 : 0.0);
    update();
}

void QuickNavButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // t moves between 0 and 1 over 300 ms, so the lavender fill fades in and out with the
    // selection (up to 0.45 alpha).
    const double t = tint_.value();
    if (t > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::withAlpha(AppColors::lavender, 0.45 * t));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
    }
    // The focus ring is drawn whether or not the button is selected.
    if (hasFocus()) {
        p.setPen(QPen(AppColors::lavender, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
    }
    const QColor color = selected_ ? AppColors::ink : AppColors::inkMuted;
    constexpr double icon = 22;
    QFont f = font();
    f.setPixelSize(10);
    f.setWeight(selected_ ? QFont::Bold : QFont::Medium);
    const QFontMetricsF fm(f);
    // Icon, 4 px gap and one text line form a block centred in the 52 px height: a 13 px text line
    // gives a 39 px block starting at 6.5.
    const double block = icon + 4 + fm.height();
    const double top = (height() - block) / 2;
    platform::ui::IconLoader::paint(p, QRectF((width() - icon) / 2, top, icon, icon), QString::fromLatin1(item_.icon),
                                    color);
    p.setFont(f);
    p.setPen(color);
    const QRectF textRect(4, top + icon + 4, width() - 8, fm.height());
    // Labels wider than 64 px (the 72 px button less 4 on each side) end in an ellipsis.
    p.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, fm.elidedText(text(), Qt::ElideRight, textRect.width()));
}

// --- QuickAccessBar --------------------------------------------------------------------------

namespace {
// The glass strip's face: the theme's glass fill and border.
class GlassStrip : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        platform::ui::paintBoxFillAndBorder(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                                            AppDecorations::glass(brightnessOf(this)));
    }
};
}  // namespace

QuickAccessBar::QuickAccessBar(platform::ProviderContainer& container, int currentIndex,
                               std::function<void(int)> onSelect, std::function<void()> onSettings, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QuickAccessBar"));
    // Made from the outside in, each widget inside its parent from the start: a widget given a
    // parent later has its whole tree styled again.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 8, 8);
    auto* strip = new GlassStrip();
    strip_ = strip;
    outer->addWidget(AppDecorations::glassFilter(strip, AppDecorations::glassRadius, this));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);

    auto* buttons = new QWidget();
    buttons->setAttribute(Qt::WA_TranslucentBackground);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(0);
    const auto& items = navItems();
    for (int i = 0; i < int(items.size()); ++i) {
        auto* b = new QuickNavButton(items[std::size_t(i)], i == currentIndex, buttons);
        // i is copied into each lambda, so every button reports its own index.
        connect(b, &QAbstractButton::clicked, this, [onSelect, i] { onSelect(i); });
        buttonRow->addWidget(b);
        buttons_.push_back(b);
    }
    // The stretch keeps the buttons packed to the left when the scroll area is wider than they
    // need.
    buttonRow->addStretch(1);
    auto* scroll = new QScrollArea(strip);
    scroll->setObjectName(QStringLiteral("QuickNavScroll"));
    scroll->setWidget(buttons);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Transparent through and through without a style sheet of its own: one here would style
    // the whole strip again, and every button put in it after.
    scroll->viewport()->setAutoFillBackground(false);
    buttons->setAutoFillBackground(false);  // setWidget switched it on
    // The height leaves room for the horizontal scroll bar below the 52 px buttons, so the bar
    // does not cover them when it appears.
    scroll->setFixedHeight(52 + scroll->horizontalScrollBar()->sizeHint().height());
    // At least one 72 px button stays visible however narrow the strip gets.
    scroll->setMinimumWidth(72);
    row->addWidget(scroll, 1);

    row->addWidget(new SyncStatusBadge(syncStatusSource(container), strip));

    auto* settings = new platform::ui::IconButton(QStringLiteral("settings"), QStringLiteral("Ajustes"), strip);
    settings->setObjectName(QStringLiteral("settingsButton"));
    settings->setIconSize(20);
    settings->setFixedSize(32, 32);
    connect(settings, &QAbstractButton::clicked, this, [onSettings] { onSettings(); });
    row->addWidget(settings);
}

void QuickAccessBar::setCurrentIndex(int index)
{
    // An index out of range leaves every button unselected.
    for (int i = 0; i < int(buttons_.size()); ++i) {
        buttons_[std::size_t(i)]->setSelected(i == index);
    }
}

// --- MainColumn ------------------------------------------------------------------------------

MainColumn::MainColumn(platform::ProviderContainer& container, platform::ShellHost* host,
                       std::function<void()> onSettings, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MainColumn"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bar_ = new QuickAccessBar(
        container, host->currentBranch(),
        [host](int i) {
            // The current section starts over at its first page; another is shown where it was left.
            host->goBranch(i, i == host->currentBranch());
            // Whichever way the branch was entered, the router then goes to the item's path.
            host->router()->go(QString::fromLatin1(navItems()[std::size_t(i)].path));
        },
        std::move(onSettings), this);
    column->addWidget(bar_);
    column->addWidget(host->branchArea(), 1);
    // The bar also follows branch changes made elsewhere than by its buttons.
    connect(host, &platform::ShellHost::currentBranchChanged, bar_, &QuickAccessBar::setCurrentIndex);
    fab_ = new BrainDumpFab(container, this);
    // Raised because it is created after the branch area and floats over it.
    fab_->raise();
    // The pages end above the button, so that it covers none of them (a last item, a title, an
    // hour label), however far they are scrolled.
    column->addSpacing(fab_->height() + kFabMargin + kFabGap);
}

void MainColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Kept kFabMargin from the left and bottom edges at every size, and raised again so it stays
    // above the column's widgets.
    fab_->move(kFabMargin, height() - fab_->height() - kFabMargin);
    fab_->raise();
}

// --- AppShell --------------------------------------------------------------------------------

AppShell::AppShell(platform::ProviderContainer& container, platform::ShellHost* host, QWidget* parent)
    : QWidget(parent), container_(container), host_(host)
{
    setObjectName(QStringLiteral("AppShell"));
    // Made from the outside in, each widget inside its parent from the start: a widget given a
    // parent later has its whole tree styled again.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* marble = new MarbleBackground(nullptr, this);
    layout->addWidget(marble);
    auto* frame = new QWidget(marble);
    frame->setAttribute(Qt::WA_TranslucentBackground);
    // The frame holding the banner and content is the marble background's child, so everything is
    // drawn over the marble.
    marble->setChild(frame);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new UpdateAvailabilityBanner(container, frame));
    content_ = new QWidget(frame);
    content_->setAttribute(Qt::WA_TranslucentBackground);
    contentLayout_ = new QBoxLayout(QBoxLayout::LeftToRight, content_);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    contentLayout_->setSpacing(0);
    column->addWidget(content_, 1);
    platform::RouterView* router = host->router();
    // Settings is pushed onto the router rather than replacing the current page.
    main_ = new MainColumn(
        container, host, [router] { router->push(QStringLiteral("/ajustes")); }, content_);
    contentLayout_->addWidget(main_, 1);

    // The router's view already has the window's width when it is shown; before the window is
    // first shown nothing in it is laid out yet, and the shell will have the window's width.
    const QWidget* top = window();
    // The first placement takes the router's width once it is visible, else the top-level
    // window's, else the shell's own.
    placeTabs(shellIsWide(router->isVisible() ? router->width() : top != this ? top->width() : width()));
    // Only the tab bar present at that moment is updated; a rebuilt bar reads the month again in
    // placeTabs.
    container_.listen(selectedMonthProvider, this, [this](const int& m) {
        if (tabs_) {
            tabs_->setSelectedMonth(m);
        }
    });
}

void AppShell::placeTabs(bool wide)
{
    // Only the first call or a change between wide and narrow rebuilds the tabs; other resizes do
    // nothing here.
    if (placed_ && wide == wide_) {
        return;
    }
    placed_ = true;
    wide_ = wide;
    if (tabsHolder_) {
        // Hidden at once: the next frame must not show the old bar beside the new one.
        contentLayout_->removeWidget(tabsHolder_);
        tabsHolder_->hide();
        // The old tab bar is the holder's child and goes with it; tabs_ is replaced just below.
        tabsHolder_->deleteLater();
    }
    tabsHolder_ = new QWidget();
    tabsHolder_->setAttribute(Qt::WA_TranslucentBackground);
    auto* holder = new QVBoxLayout(tabsHolder_);
    if (wide) {
        // Wide: the tabs stand as a column to the right of the main column; narrow: a row below
        // it.
        holder->setContentsMargins(0, 16, 8, 16);
    } else {
        holder->setContentsMargins(16, 0, 16, 8);
    }
    tabs_ = new MonthTabBar(
        container_.read(selectedMonthProvider), [this](int m) { onMonthChanged(m); },
        wide ? Qt::Vertical : Qt::Horizontal);
    holder->addWidget(tabs_);
    // The direction change moves the holder, added after the main column, to its right or below
    // it.
    contentLayout_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    contentLayout_->addWidget(tabsHolder_, 0);
}

void AppShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Each resize checks the width, and placeTabs rebuilds only when the mode flips.
    placeTabs(shellIsWide(event->size().width()));
}

void AppShell::onMonthChanged(int month0)
{
    // An empty path means the month change needs no navigation.
    const QString go = applyMonthTab(container_, month0, host_->currentBranch());
    if (!go.isEmpty()) {
        host_->router()->go(go);
    }
}

}  // namespace plenora
