/*
 * Lays out a header row of back button, optional heading and home button. Both buttons put off
 * their navigation to the next turn of the event loop through a zero-delay timer parented to the
 * header.
 */
#include "shared/widgets/shell_back_header.h"

#include "platform/ui/icon_button.h"
#include "shared/widgets/pop_or_go.h"

#include <QHBoxLayout>
#include <QTimer>

namespace plenora {

ShellBackHeader::ShellBackHeader(QWidget* heading, const QString& fallbackPath, QWidget* parent)
    : QWidget(parent), heading_(heading), fallbackPath_(fallbackPath)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    back_ = new platform::ui::IconButton(QStringLiteral("arrow_back"), QStringLiteral("Volver"), this);
    connect(back_, &QAbstractButton::clicked, this, [this] {
        // After the click has been handled: popping may remove this page.
        QTimer::singleShot(0, this, [this] { popOrGo(this, fallbackPath_); });
    });
    home_ = new platform::ui::IconButton(QStringLiteral("home"), QStringLiteral("Inicio"), this);
    // Deferred for the same reason as the back button: leaving for "/" may remove this page while
    // the click is still being handled.
    connect(home_, &QAbstractButton::clicked, this, [this] { QTimer::singleShot(0, this, [this] { goTo(this, QStringLiteral("/")); }); });
    row->addWidget(back_, 0, Qt::AlignVCenter);
    // Without a heading, the stretch keeps the home button at the right edge.
    if (heading_) {
        heading_->setParent(this);
        row->addWidget(heading_, 1);
    } else {
        row->addStretch(1);
    }
    row->addWidget(home_, 0, Qt::AlignVCenter);
}

}  // namespace plenora
