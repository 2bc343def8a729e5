/*
 * Shows the Corvane screen: a heading with a browser button, and a centred note with an "Abrir"
 * button. Both buttons open the configured Corvane address in the external browser.
 * CorvaneScreenState reads the address from the settings on each use. Its openExternal accepts
 * only a valid https address with a host, asks the launcher whether it can open it, counts the
 * launch and then hands it over. Both buttons pass the task to logFailure so that a failure is
 * logged.
 */
#include "features/corvane/corvane_screen.h"

#include "core/config/service_settings.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "platform/async/log_failure.h"
#include "platform/system/debug_log.h"
#include "platform/system/url_launcher.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/icon_loader.h"
#include "shared/widgets/script_heading.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace plenora {

QUrl CorvaneScreenState::address() { return ServiceSettings::url(ServiceSettings::Key::CorvaneUrl); }

QCoro::Task<void> CorvaneScreenState::openExternal()
{
    // The state can be destroyed while canLaunch is awaited, so launches_ is touched only through
    // this guard.
    QPointer<CorvaneScreenState> self(this);
    const QUrl url = address();
    // Only an https address is handed to the browser.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        platform::debugLog(QStringLiteral("Corvane: not opening an address that is not https: %1")
                               .arg(url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)));
        co_return;
    }
    platform::UrlLauncher& launcher = platform::UrlLauncher::instance();
    QCoro::Task<bool> can = launcher.canLaunch(url);
    if (!co_await std::move(can)) {
        co_return;  // nothing can open it: nothing changes
    }
    if (self) {
        // The count goes up before the launch is attempted, so it counts addresses the launcher
        // accepted rather than launches that succeeded.
        ++self->launches_;
    }
    QCoro::Task<bool> launch = launcher.launch(url);
    co_await std::move(launch);  // the answer is not used
}

QWidget* CorvaneScreenState::buildWebContent(QWidget* parent)
{
    auto* content = new QWidget(parent);
    auto* column = new QVBoxLayout(content);
    column->addStretch(1);
    auto* note = new ThemedLabel(QStringLiteral("Corvane se abre en tu navegador en Windows."),
                                 [](Brightness b) { return AppTypography::bodyMedium(b); }, content);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addSpacing(16);
    // The label shows only the host, so an address without a host gives just "Abrir ".
    auto* open = new QPushButton(QStringLiteral("Abrir ") + address().host(), content);
    open->setObjectName(QStringLiteral("corvaneOpenButton"));
    open->setProperty("kind", QStringLiteral("filled"));
    open->setIcon(platform::ui::IconLoader::icon(QStringLiteral("open_in_new"), AppColors::ink, 18));
    open->setCursor(Qt::PointingHandCursor);
    // This keeps the button from becoming the default button that Enter presses inside a dialog.
    open->setAutoDefault(false);
    // Using this as the connection context ends the connection when the state is destroyed.
    connect(open, &QPushButton::clicked, this, [this] {
        platform::logFailure(openExternal(), QStringLiteral("Corvane: opening the browser failed"));
    });
    column->addWidget(open, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return content;
}

CorvaneScreen::CorvaneScreen(platform::ProviderContainer&, QWidget* parent)
    : QWidget(parent), state_(new CorvaneScreenState(this))
{
    setObjectName(QStringLiteral("CorvaneScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    auto* header = new QHBoxLayout();
    heading_ = new ScriptHeading(QStringLiteral("Corvane"), QStringLiteral("Gestión fiscal en línea"), 24, false, this);
    header->addWidget(heading_, 1);
    browser_ = new platform::ui::IconButton(QStringLiteral("open_in_browser"), QStringLiteral("Abrir en navegador"), this);
    connect(browser_, &QAbstractButton::clicked, state_, [state = state_] {
        platform::logFailure(state->openExternal(), QStringLiteral("Corvane: opening the browser failed"));
    });
    header->addWidget(browser_, 0, Qt::AlignTop);
    column->addLayout(header);
    QWidget* content = state_->buildWebContent(this);
    // The button is found by the object name set in buildWebContent. Renaming it there leaves
    // open_ null.
    open_ = content->findChild<QPushButton*>(QStringLiteral("corvaneOpenButton"));
    column->addWidget(content, 1);
}

}  // namespace plenora
