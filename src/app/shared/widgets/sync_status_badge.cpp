/*
 * Maps the sync engine's state to a badge look and draws it. syncBadgeLook picks the icon, colour,
 * text and tooltip. The badge stores the result for every state the source reports and resizes to
 * fit the text. A left click released inside the badge asks the source for a sync. The layout is a
 * 4-pixel pad and a 16-pixel icon, plus a 2-pixel gap and 9-pixel text when there is text.
 */
#include "shared/widgets/sync_status_badge.h"

#include "core/theme/app_colors.h"
#include "platform/ui/icon_loader.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace plenora {

namespace {
constexpr double kIcon = 16;
constexpr double kGap = 2;
constexpr double kPad = 4;
constexpr double kTextSize = 9;

QFont badgeFont(const QWidget* w)
{
    QFont f = w->font();
    f.setPixelSize(int(kTextSize));
    return f;
}
}  // namespace

SyncBadgeLook syncBadgeLook(const SyncEngineState& s)
{
    // The default covers idle with nothing pending: a mint cloud_done icon and no text.
    SyncBadgeLook look{"cloud_done", AppColors::mint, QString(), QString()};
    switch (s.uiState) {
    case SyncUiState::syncing:
        look = {"sync", AppColors::lavender, QStringLiteral("Sync"), {}};
        break;
    case SyncUiState::offline:
        look = {"cloud_off", AppColors::peach, QStringLiteral("Offline"), {}};
        break;
    case SyncUiState::error:
        look = {"error", AppColors::blush, QStringLiteral("Error"), {}};
        break;
    case SyncUiState::idle:
        // Idle with pending changes shows their count; for example, 3 gives the text "3".
        if (s.pendingCount > 0) {
            look = {"cloud_upload", AppColors::butter, QString::number(s.pendingCount), {}};
        }
        break;
    }
    // The engine's message wins as the tooltip. Otherwise the text is used, and with neither the
    // tooltip is "Sincronizado".
    if (s.message) {
        look.tooltip = *s.message;
    } else if (!look.text.isEmpty()) {
        look.tooltip = look.text;
    } else {
        look.tooltip = QStringLiteral("Sincronizado");
    }
    return look;
}

SyncStatusBadge::SyncStatusBadge(std::shared_ptr<SyncStatusSource> source, QWidget* parent)
    : QWidget(parent), source_(std::move(source))
{
    setObjectName(QStringLiteral("SyncStatusBadge"));
    setCursor(Qt::PointingHandCursor);
    // As SyncStatusSource states, the callback runs at once and after every change until this
    // badge is destroyed.
    source_->follow(this, [this](const SyncEngineState& s) { show(s); });
}

void SyncStatusBadge::show(const SyncEngineState& state)
{
    look_ = syncBadgeLook(state);
    setToolTip(look_.tooltip);
    // The text width changes the size hint, so the layout has to be told.
    updateGeometry();
    update();
}

QSize SyncStatusBadge::sizeHint() const
{
    // Without text the hint is 24 by 24. Text adds the gap and its advance, rounded up.
    double w = kPad * 2 + kIcon;
    if (!look_.text.isEmpty()) {
        w += kGap + QFontMetricsF(badgeFont(this)).horizontalAdvance(look_.text);
    }
    return {int(std::ceil(w)), int(kPad * 2 + kIcon)};
}

void SyncStatusBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double top = (height() - kIcon) / 2;
    platform::ui::IconLoader::paint(p, QRectF(kPad, top, kIcon, kIcon), QString::fromLatin1(look_.icon), look_.color);
    if (!look_.text.isEmpty()) {
        p.setFont(badgeFont(this));
        p.setPen(look_.color);
        p.drawText(QRectF(kPad + kIcon + kGap, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, look_.text);
    }
}

void SyncStatusBadge::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release still inside the badge counts, so dragging off before releasing does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        source_->syncNow();  // not awaited: the state tells the outcome
    }
}

}  // namespace plenora
