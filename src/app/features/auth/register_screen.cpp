/*
 * Builds the registration page: a form with name, e-mail and password fields, an error box and a
 * submit button, and a done view with an icon, a verify-your-e-mail text and a button back to
 * login. Both views sit in one column inside a scaffold with a link footer. An AuthRequestForm
 * gets the form, its error box and label, the submit button and the done view, and keeps the
 * request's state; isLoading, isDone and error only read that state. submit validates the fields,
 * then hands the request a callable that signs up through the container's auth notifier.
 */
#include "features/auth/register_screen.h"

#include "core/theme/themed_label.h"
#include "features/auth/auth_notifier.h"
#include "features/auth/auth_primary_button.h"
#include "features/auth/auth_scaffold.h"
#include "features/auth/auth_submit.h"
#include "features/auth/auth_text_field.h"
#include "platform/ui/icon_loader.h"

#include <QLabel>
#include <QVBoxLayout>

namespace plenora {

namespace {

// The mail-read icon at 48, in lavender.
class MailReadIcon : public QLabel {
public:
    MailReadIcon()
    {
        setObjectName(QStringLiteral("mailReadIcon"));
        // The pixmap is made once, here, at the pixel ratio the label reports when it is built.
        setFixedSize(48, 48);
        setPixmap(platform::ui::IconLoader::pixmap(QStringLiteral("mark_email_read"), AppColors::lavender, 48,
                                                   devicePixelRatioF()));
    }
};

}  // namespace

RegisterScreen::RegisterScreen(platform::ProviderContainer& container, QWidget* parent)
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
    // Each field carries its own validator, which submit runs through validate() before any
    // request is sent.
    name_ = new AuthTextField(QStringLiteral("Nombre"), false, AuthKeyboard::text, auth_validators::required);
    email_ = new AuthTextField(QStringLiteral("Email"), false, AuthKeyboard::email, auth_validators::email);
    password_ = new AuthTextField(QStringLiteral("Contraseña (mín. 8)"), true, AuthKeyboard::text,
                                  auth_validators::password);
    form->addWidget(name_);
    form->addWidget(email_);
    form->addWidget(password_);
    // errorBox fills errorLabel through the out-parameter; both go to the request form at the end,
    // not to this page's fields.
    ThemedLabel* errorLabel = nullptr;
    QWidget* errorBox = AuthScaffold::errorBox(&errorLabel);
    form->addWidget(errorBox);
    // The button and Enter in any of the three fields all reach submit, whose guard makes repeated
    // presses harmless.
    submit_ = new AuthPrimaryButton(QStringLiteral("Registrarme"), [this] { submit(); });
    submit_->setObjectName(QStringLiteral("registerSubmit"));
    form->addWidget(submit_);
    for (AuthTextField* f : {name_, email_, password_}) {
        connect(f, &AuthTextField::submitted, this, [this] { submit(); });
    }
    col->addWidget(form_);

    doneView_ = new QWidget;
    doneView_->setObjectName(QStringLiteral("registerDone"));
    auto* done = new QVBoxLayout(doneView_);
    done->setContentsMargins(0, 0, 0, 0);
    done->setSpacing(0);
    done->addWidget(new MailReadIcon, 0, Qt::AlignHCenter);
    done->addSpacing(16);
    auto* doneText = new ThemedLabel(QStringLiteral("Revisa tu email para verificar la cuenta antes de iniciar sesión."),
                                     [](Brightness b) { return AppTypography::bodyMedium(b); });
    doneText->setObjectName(QStringLiteral("registerDoneText"));
    doneText->setAlignment(Qt::AlignCenter);
    doneText->setWordWrap(true);
    done->addWidget(doneText);
    done->addSpacing(16);
    toLogin_ = new AuthPrimaryButton(QStringLiteral("Ir a login"),
                                     [this] { AuthScaffold::goTo(this, container_, QStringLiteral("/login")); });
    toLogin_->setObjectName(QStringLiteral("toLoginButton"));
    done->addWidget(toLogin_);
    col->addWidget(doneView_);

    scaffold_ = AuthScaffold::withLinkFooter(this, container_, QStringLiteral("Crea tu cuenta"),
                                             QStringLiteral("Sincroniza en Android, iPhone y Windows"), content,
                                             QStringLiteral("Ya tengo cuenta"), QStringLiteral("haveAccountButton"),
                                             QStringLiteral("/login"));
    // Made last because it needs form_, the error box and label, submit_ and doneView_ to exist
    // already.
    request_ = new AuthRequestForm(this, form_, errorBox, errorLabel, submit_, doneView_);
}

bool RegisterScreen::isLoading() const { return request_->isRunning(); }

bool RegisterScreen::isDone() const { return request_->hasSucceeded(); }

std::optional<QString> RegisterScreen::error() const { return request_->error(); }

void RegisterScreen::submit()
{
    // A press while a sign-up runs, or after one has succeeded, does nothing.
    if (isLoading() || isDone()) {
        return;
    }
    // The three checks are kept apart, not joined with &&, so each field runs its validator on one
    // press rather than stopping at the first failure.
    const bool nameOk = name_->validate();
    const bool emailOk = email_->validate();
    const bool passwordOk = password_->validate();
    if (!nameOk || !emailOk || !passwordOk) {
        return;
    }
    AuthNotifier* auth = &container_.notifier(authProvider);
    // The values are read when submit runs, so later edits do not change this request; name and
    // e-mail are trimmed, while the password goes as typed, blanks included.
    request_->send([auth, name = name_->text().trimmed(), email = email_->text().trimmed(), password = password_->text()] {
        return auth->signUp(name, email, password);
    });
}

}  // namespace plenora
