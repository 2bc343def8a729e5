/*
 * Builds the password-reset page. An e-mail field, an error box and a send button make up the
 * form, and a fixed confirmation text replaces the form once the request succeeds. Both are placed
 * in a scaffold with a "back to login" link. AuthRequestForm runs the request, swaps the views and
 * drives the spinner, and the state getters read it.
 */
#include "features/auth/forgot_password_screen.h"

#include "core/theme/themed_label.h"
#include "features/auth/auth_notifier.h"
#include "features/auth/auth_primary_button.h"
#include "features/auth/auth_scaffold.h"
#include "features/auth/auth_submit.h"
#include "features/auth/auth_text_field.h"

#include <QVBoxLayout>

namespace plenora {

ForgotPasswordScreen::ForgotPasswordScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    form_ = new QWidget;
    auto* form = new QVBoxLayout(form_);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    email_ = new AuthTextField(QStringLiteral("Email"), false, AuthKeyboard::email);
    form->addWidget(email_);
    // errorBox fills errorLabel through its out-parameter, and both are handed to the request form
    // at the end.
    ThemedLabel* errorLabel = nullptr;
    QWidget* errorBox = AuthScaffold::errorBox(&errorLabel);
    form->addWidget(errorBox);
    // The button and Return in the field both lead to submit; the request form drops repeats while
    // a request runs or after one has succeeded.
    send_ = new AuthPrimaryButton(QStringLiteral("Enviar enlace"), [this] { submit(); });
    send_->setObjectName(QStringLiteral("sendLinkButton"));
    form->addWidget(send_);
    connect(email_, &AuthTextField::submitted, this, [this] { submit(); });
    col->addWidget(form_);

    // The same text shows whatever the address is, and only after the request has succeeded.
    auto* sentText = new ThemedLabel(QStringLiteral("Si el email existe, recibirás instrucciones para restablecer tu contraseña."),
                                     [](Brightness b) { return AppTypography::bodyMedium(b); });
    sentText->setObjectName(QStringLiteral("resetSentText"));
    sentText->setAlignment(Qt::AlignCenter);
    sentText->setWordWrap(true);
    sentView_ = sentText;
    col->addWidget(sentView_);

    // withLinkFooter gives this widget its layout. The link goes to /login, and the back keys
    // press it too.
    scaffold_ = AuthScaffold::withLinkFooter(this, container_, QStringLiteral("Recuperar acceso"),
                                             QStringLiteral("Te enviaremos un enlace a tu email"), content,
                                             QStringLiteral("Volver al login"), QStringLiteral("backToLoginButton"),
                                             QStringLiteral("/login"));
    // Created last, once every view exists. Its constructor runs refresh, which hides the sent
    // view and the empty error box to begin with.
    request_ = new AuthRequestForm(this, form_, errorBox, errorLabel, send_, sentView_);
}

bool ForgotPasswordScreen::isLoading() const { return request_->isRunning(); }

bool ForgotPasswordScreen::isSent() const { return request_->hasSucceeded(); }

std::optional<QString> ForgotPasswordScreen::error() const { return request_->error(); }

void ForgotPasswordScreen::submit()
{
    // The address is trimmed before the check. A blank one returns with no message shown.
    const QString email = email_->text().trimmed();
    if (email.isEmpty()) {
        return;
    }
    // The notifier is captured by pointer and used when the request runs, so the container's
    // notifier has to outlive the request.
    AuthNotifier* auth = &container_.notifier(authProvider);
    request_->send([auth, email] { return auth->resetPassword(email); });
}

}  // namespace plenora
