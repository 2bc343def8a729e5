/*
 * Builds the common frame of the sign-in pages. The title, the subtitle, the content inside a
 * glass card and an optional footer are stacked in a column capped at kMaxWidth. The column is
 * centred both ways inside a frameless scroll area, which becomes the marble background's child.
 * The static helpers make the parts pages put together: text buttons, error labels and boxes,
 * navigation, and withLinkFooter, which fills a page with a scaffold whose footer is a single link
 * that the back keys also press.
 */
#include "features/auth/auth_scaffold.h"

#include "core/providers/router_provider.h"
#include "core/theme/themed_label.h"
#include "platform/router/navigator.h"
#include "platform/ui/entrance_effect.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/page_back_keys.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace plenora {

// content and footer are placed into layouts below, which reparents them into this widget's tree.
// footer may be null and is then left out.
AuthScaffold::AuthScaffold(const QString& title, const QString& subtitle, QWidget* content, QWidget* footer,
                           QWidget* parent)
    : MarbleBackground(nullptr, parent), content_(content), footer_(footer)
{
    title_ = new ThemedLabel(title, [](Brightness b) { return AppTypography::textTheme(b).displayLarge; });
    title_->setObjectName(QStringLiteral("authTitle"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    subtitle_ = new ThemedLabel(subtitle, [](Brightness b) { return AppTypography::textTheme(b).bodyMedium; });
    subtitle_->setObjectName(QStringLiteral("authSubtitle"));
    subtitle_->setAlignment(Qt::AlignCenter);
    subtitle_->setWordWrap(true);

    GlassCardOptions card;
    card.padding = QMarginsF(24, 24, 24, 24);
    card.borderRadius = kCardRadius;
    card.shadow = false;
    card.blur = true;
    // The content goes inside the card, which pads it by 24 on every side.
    card_ = new GlassCard(content_, card);

    auto* column = new QWidget;
    column->setMaximumWidth(kMaxWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(title_);
    col->addSpacing(8);
    col->addWidget(subtitle_);
    col->addSpacing(32);
    col->addWidget(card_);
    col->addSpacing(24);
    if (footer_) {
        col->addWidget(footer_);
    }

    auto* page = new QWidget;
    page->setAttribute(Qt::WA_TranslucentBackground);
    page->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(page);
    rows->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    rows->setSpacing(0);
    // Equal stretches above and below centre the column vertically when the viewport is taller
    // than the content. When it is shorter, the scroll area scrolls instead.
    rows->addStretch(1);
    auto* centre = new QHBoxLayout;
    centre->addStretch(0);
    // The column takes all the spare width up to its 420 cap, and the alignment then centres it.
    // For example, in a window 1000 wide the page has 968 inside its padding, and the column stays
    // 420 wide and sits in the middle.
    centre->addWidget(column, 1);
    centre->addStretch(0);
    rows->addLayout(centre);
    rows->addStretch(1);
    rows->setAlignment(centre, Qt::AlignHCenter);

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("authScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width and the horizontal bar is off, so wrapped labels
    // reflow rather than scroll sideways.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setWidget(page);
    page->setAutoFillBackground(false);
    setChild(scroll_);

    platform::ui::EntranceOptions entrance;
    entrance.slideFraction = 0.1;
    entrance.duration = std::chrono::milliseconds(450);
    // Only the title gets the entrance: it slides in over 10% of the distance in 450 ms.
    platform::ui::EntranceEffect::install(title_, entrance);
}

void AuthScaffold::setBackAction(std::function<void()> back)
{
    // Each call creates another PageBackKeys on this scaffold. Nothing here removes one made by an
    // earlier call.
    new PageBackKeys(this, std::move(back));
}

void AuthScaffold::goTo(const QWidget* from, platform::ProviderContainer& container, const QString& path)
{
    // The navigator found from the widget comes first. The container's router is used only when
    // the widget has none.
    if (auto* navigator = platform::Navigator::of(from)) {
        navigator->go(path);
        return;
    }
    container.read(routerProvider)->go(path);
}

QPushButton* AuthScaffold::textButton(const QString& label)
{
    auto* b = new QPushButton(label);
    b->setProperty("kind", QStringLiteral("text"));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// label must point somewhere: it receives the new label, which the caller keeps to set the text
// while it shows and hides the returned box.
QWidget* AuthScaffold::errorBox(ThemedLabel** label)
{
    *label = errorLabel();
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(*label);
    return box;
}

AuthScaffold* AuthScaffold::withLinkFooter(QWidget* page, platform::ProviderContainer& container, const QString& title,
                                           const QString& subtitle, QWidget* content, const QString& linkLabel,
                                           const QString& linkName, const QString& path)
{
    auto* footer = new QWidget;
    auto* foot = new QVBoxLayout(footer);
    foot->setContentsMargins(0, 0, 0, 0);
    QPushButton* link = textButton(linkLabel);
    link->setObjectName(linkName);
    // The page is the connection's context, so the link stops navigating once the page is gone.
    // The container is captured by reference and has to outlive the page.
    QObject::connect(link, &QPushButton::clicked, page, [page, &container, path] { goTo(page, container, path); });
    foot->addWidget(link, 0, Qt::AlignHCenter);

    auto* scaffold = new AuthScaffold(title, subtitle, content, footer);
    // Escape, Alt+Left and the mouse's back button do what the footer's link does.
    scaffold->setBackAction([link] { QTimer::singleShot(0, link, [link] { link->click(); }); });
    // The page must not have a layout already, because Qt refuses to give a widget a second one.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);
    return scaffold;
}

ThemedLabel* AuthScaffold::errorLabel(Qt::Alignment alignment)
{
    auto* l = new ThemedLabel({}, [](Brightness b) { return AppTypography::bodyMedium(b).withColor(AppColors::error); });
    l->setObjectName(QStringLiteral("authError"));
    l->setWordWrap(true);
    l->setAlignment(alignment);
    return l;
}

}  // namespace plenora
