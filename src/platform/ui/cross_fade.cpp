/*
 * Covers a window with a still picture of its present look and fades it out, so a whole-window
 * repaint beneath shows through gradually. start grabs the picture and builds the overlay with an
 * animation it owns, whose values set opacity_ and repaint; on finishing, the overlay deletes
 * itself and the animation with it. Until then it watches its window to keep covering it and stay
 * on top.
 */
#include "platform/ui/cross_fade.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace plenora::platform::ui {

CrossFade* CrossFade::start(QWidget* window, std::chrono::milliseconds duration)
{
    if (!window || !window->isVisible() || window->width() <= 0 || window->height() <= 0) {
        return nullptr;
    }
    // A fade already running goes on from its own picture; one picture at a time.
    for (CrossFade* old : window->findChildren<CrossFade*>(QString(), Qt::FindDirectChildrenOnly)) {
        old->deleteLater();
        // Hidden at once, since deleteLater removes it only later, so the half-faded picture stays
        // out of the grab below.
        old->hide();
    }
    auto* fade = new CrossFade(window, window->grab());
    auto* anim = new QVariantAnimation(fade);
    anim->setStartValue(1.0);
    anim->setEndValue(0.0);
    anim->setDuration(int(duration.count()));
    connect(anim, &QVariantAnimation::valueChanged, fade, [fade](const QVariant& v) {
        fade->opacity_ = v.toDouble();
        fade->update();
    });
    connect(anim, &QVariantAnimation::finished, fade, &QObject::deleteLater);
    anim->start(QAbstractAnimation::DeleteWhenStopped);
    return fade;
}

CrossFade::CrossFade(QWidget* window, QPixmap picture) : QWidget(window), picture_(std::move(picture))
{
    setObjectName(QStringLiteral("crossFade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(window->rect());
    window->installEventFilter(this);
    show();
    raise();
}

bool CrossFade::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        } else if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ZOrderChange) {
            // A child added later would stack above the overlay.
            raise();
        }
    }
    return false;
}

void CrossFade::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setOpacity(opacity_);
    p.drawPixmap(rect(), picture_);
}

}  // namespace plenora::platform::ui
