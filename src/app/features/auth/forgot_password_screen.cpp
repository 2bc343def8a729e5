#include "features/auth/forgot_password_screen.h"

#include "core/theme/themed_label.h"
#include "features/auth/auth_notifier.h"
#include "features/auth/auth_primary_button.h"
#include "features/auth/auth_scaffold.h"
#include "features/auth/auth_text_field.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>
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
    errorLabel_ = AuthScaffold::errorLabel();
    errorBox_ = new QWidget;
    auto* errorLayout = new QVBoxLayout(errorBox_);
    errorLayout->setContentsMargins(0, 0, 0, 12);
    errorLayout->addWidget(errorLabel_);
    form->addWidget(errorBox_);
    send_ = new AuthPrimaryButton(QStringLiteral("Enviar enlace"), [this] { submit(); });
    send_->setObjectName(QStringLiteral("sendLinkButton"));
    form->addWidget(send_);
    connect(email_, &AuthTextField::submitted, this, [this] { submit(); });
    col->addWidget(form_);

    auto* sentText = new ThemedLabel(QStringLiteral("Si el email existe, recibirás instrucciones para restablecer tu contraseña."),
                                     [](Brightness b) { return AppTypography::bodyMedium(b); });
    sentText->setObjectName(QStringLiteral("resetSentText"));
    sentText->setAlignment(Qt::AlignCenter);
    sentText->setWordWrap(true);
    sentView_ = sentText;
    col->addWidget(sentView_);

    auto* footer = new QWidget;
    auto* foot = new QVBoxLayout(footer);
    foot->setContentsMargins(0, 0, 0, 0);
    auto* back = AuthScaffold::textButton(QStringLiteral("Volver al login"));
    back->setObjectName(QStringLiteral("backToLoginButton"));
    connect(back, &QPushButton::clicked, this, [this] { AuthScaffold::goTo(this, container_, QStringLiteral("/login")); });
    foot->addWidget(back, 0, Qt::AlignHCenter);

    scaffold_ = new AuthScaffold(QStringLiteral("Recuperar acceso"), QStringLiteral("Te enviaremos un enlace a tu email"),
                                 content, footer);
    // Escape, Alt+Left and the mouse's back button do what the footer's way to the login does.
    scaffold_->setBackAction([back] { QTimer::singleShot(0, back, [back] { back->click(); }); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    refresh();
}

void ForgotPasswordScreen::refresh()
{
    form_->setVisible(!sent_);
    sentView_->setVisible(sent_);
    errorLabel_->setText(error_.value_or(QString()));
    errorBox_->setVisible(error_.has_value());
    send_->setLoading(loading_);
}

QCoro::Task<void> ForgotPasswordScreen::submit()
{
    const QString email = email_->text().trimmed();
    if (email.isEmpty() || loading_ || sent_) {
        co_return;
    }
    loading_ = true;
    error_.reset();
    refresh();
    QPointer<ForgotPasswordScreen> self(this);
    AuthNotifier& auth = container_.notifier(authProvider);
    const std::optional<QString> answer = co_await auth.resetPassword(email);
    if (!self) {
        co_return;
    }
    loading_ = false;
    if (answer) {
        error_ = answer;
    } else {
        sent_ = true;
    }
    refresh();
}

}  // namespace plenora
