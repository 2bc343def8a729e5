/*
 * Provides the shared pieces of game pages: a frame that puts a SubPageScaffold with a back route
 * to the hub inside a page, plain text and filled push buttons told apart by a "kind" property,
 * and two painted widgets. PadButton draws a rounded fill with an icon or wrapped text, and Pill
 * draws a fully rounded chip.
 */
#include "features/habits/games/game_kit.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "platform/ui/brightness.h"
#include "platform/ui/icon_loader.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace plenora::games {

SubPageScaffold* frameGamePage(QWidget* page, const QString& title, QWidget* body, QList<QWidget*> actions)
{
    // The scaffold's back target is always kHubPath, whatever page it frames.
    auto* scaffold = new SubPageScaffold(title, body, kHubPath, {.actions = std::move(actions)});
    // The zero-margin layout, owned by page, makes the scaffold fill the whole page.
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold);
    return scaffold;
}

namespace {

QPushButton* button(const QString& label, const char* kind, QWidget* parent)
{
    auto* b = new QPushButton(label, parent);
    // Style sheets can select on this "kind" property ("text" or "filled").
    b->setProperty("kind", QString::fromLatin1(kind));
    b->setCursor(Qt::PointingHandCursor);
    // Keeps the button from becoming the default one that Enter would press.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

QPushButton* textButton(const QString& label, QWidget* parent) { return button(label, "text", parent); }
QPushButton* filledButton(const QString& label, QWidget* parent) { return button(label, "filled", parent); }

PadButton::PadButton(const QString& text, QColor fill, QSize size, double fontSize, double radius, QWidget* parent)
    : QAbstractButton(parent), fill_(fill), size_(size), fontSize_(fontSize), radius_(radius)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // An invalid size, such as QSize(), means a full-width button: it expands horizontally and
    // keeps a fixed height, with 160×48 as its hint.
    if (size_.isValid()) {
        setFixedSize(size_);
    } else {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void PadButton::setFill(const QColor& fill)
{
    // Repaints only on a real change.
    if (fill != fill_) {
        fill_ = fill;
        update();
    }
}

void PadButton::setIconName(const QString& name, double size)
{
    icon_ = name;
    iconSize_ = size;
    update();
}

QSize PadButton::sizeHint() const
{
    if (size_.isValid()) {
        return size_;
    }
    return {160, 48};
}

void PadButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = fill_;
    // Pressed is darker than hovered: darker(110) against darker(104) of the same fill.
    if (isDown()) {
        fill = fill.darker(110);
    } else if (underMouse()) {
        fill = fill.darker(104);
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius_, radius_);
    p.fillPath(path, fill);
    if (!icon_.isEmpty()) {
        // The icon is centred. For example, a 48×48 button with a 24 px icon paints it at (12,
        // 12). No text is drawn when an icon is set.
        const QRectF r((width() - iconSize_) / 2, (height() - iconSize_) / 2, iconSize_, iconSize_);
        platform::ui::IconLoader::paint(p, r, icon_, AppColors::ink);
        return;
    }
    const TextStyle style = AppTypography::labelLarge(Brightness::light).withSize(fontSize_).withColor(AppColors::ink);
    p.setFont(style.font());
    p.setPen(AppColors::ink);
    // Text is inset 8 px on each side and wraps inside the button.
    p.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextWordWrap, text());
}

Pill::Pill(const QString& text, QColor fill, QWidget* parent) : QWidget(parent), text_(text), fill_(fill) {}

void Pill::setFill(const QColor& fill)
{
    if (fill != fill_) {
        fill_ = fill;
        update();
    }
}

QSize Pill::sizeHint() const
{
    const QFontMetrics fm(AppTypography::labelMedium(Brightness::light).font());
    // Text width plus 14 px of padding on each side, at a fixed 32 px height.
    return {fm.horizontalAdvance(text_) + 28, 32};
}

void Pill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A corner radius of half the height gives fully round ends.
    path.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.fillPath(path, fill_);
    const TextStyle style = AppTypography::labelMedium(Brightness::light).withColor(AppColors::ink).withWeight(600);
    p.setFont(style.font());
    // The font comes from the light style, but the pen follows the widget's own brightness.
    p.setPen(AppTypography::text(platform::ui::brightnessOf(this)));
    p.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace plenora::games
