#include "features/goals/journal_widgets.h"

#include "core/theme/app_colors.h"
#include "platform/ui/icon_loader.h"

#include <QPainter>

namespace plenora {

IconGlyph::IconGlyph(const QString& name, const QColor& color, int size, QWidget* parent)
    : QWidget(parent), name_(name), color_(color)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconGlyph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    platform::ui::IconLoader::paint(p, QRectF(rect()), name_, color_);
}

JournalFab::JournalFab(const QString& iconName, const QString& tooltip, QWidget* parent)
    : IconButton(iconName, tooltip, parent)
{
    setIconColor(AppColors::ink);
    setIconSize(24);
    setFixedSize(56, 56);
    setCursor(Qt::PointingHandCursor);
}

void JournalFab::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::withAlpha(AppColors::black, 0.12));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 3, -1, 0), 16, 16);
        p.setBrush(AppColors::lavender);
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, -2), 16, 16);
    }
    IconButton::paintEvent(event);
}

}  // namespace plenora
