#include "shared/widgets/quick_ant_expense_chip.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "platform/ui/brightness.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/text_line.h"
#include "shared/widgets/glass_card.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace plenora {

namespace {

// A pill with an avatar (an emoji, or an icon when there is no emoji) and a label.
class ActionChip : public QAbstractButton {
public:
    ActionChip(const QString& emoji, const QString& icon, const QString& label, QWidget* parent)
        : QAbstractButton(parent), emoji_(emoji), icon_(icon)
    {
        setText(label);
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF fm(labelStyle().font());
        return QSize(int(std::ceil(8 + kAvatar + 6 + fm.horizontalAdvance(text()) + 12)), 32);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Brightness b = platform::ui::brightnessOf(this);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(r, 8, 8);
        p.fillPath(path, isDown() ? AppColors::withAlpha(AppColors::lavender, 0.35) : AppColors::glassOverlay(b));
        p.setPen(QPen(AppColors::glassBorder(b), 1));
        p.drawPath(path);
        const QRectF avatar(8, (height() - kAvatar) / 2.0, kAvatar, kAvatar);
        if (!emoji_.isEmpty()) {
            QFont f = labelStyle().font();
            f.setPixelSize(14);
            p.setFont(f);
            p.setPen(AppTypography::text(b));
            p.drawText(avatar, Qt::AlignCenter, emoji_);
        } else {
            platform::ui::IconLoader::paint(p, avatar, icon_, AppTypography::text(b));
        }
        platform::ui::paintTextLine(p, QRectF(avatar.right() + 6, 0, width() - avatar.right() - 6, height()), text(),
                                    labelStyle());
    }

private:
    static constexpr double kAvatar = 16;
    platform::ui::TextStyle labelStyle() const { return AppTypography::labelMedium(platform::ui::brightnessOf(this)); }

    QString emoji_;
    QString icon_;
};

}  // namespace

QuickAntExpenseChip::QuickAntExpenseChip(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap))
{
    auto* body = new QWidget();
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(new ThemedLabel(QStringLiteral("Gastos hormiga"), &AppTypography::labelLarge, body));
    auto* chipsBox = new QWidget(body);
    auto* flow = new platform::ui::FlowLayout(chipsBox, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Preset& preset : kPresets) {
        chips_.push_back(new ActionChip(QString::fromUtf8(preset.emoji), {}, QString::fromUtf8(preset.label), chipsBox));
    }
    chips_.push_back(new ActionChip({}, QStringLiteral("add"), QStringLiteral("Otro"), chipsBox));
    for (QAbstractButton* chip : chips_) {
        flow->addWidget(chip);
        connect(chip, &QAbstractButton::clicked, this, [this] {
            if (onTap_) {
                onTap_();
            }
        });
    }
    col->addWidget(chipsBox);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new GlassCard(body, {}, this));
    outer->addStretch(1);  // room left over by a taller slot stays below the card
}

}  // namespace plenora
