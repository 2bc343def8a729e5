#include "features/auth/register_screen.h"

#include "core/theme/themed_label.h"
#include "features/auth/auth_notifier.h"
#include "features/auth/auth_primary_button.h"
#include "features/auth/auth_scaffold.h"
#include "features/auth/auth_text_field.h"
#include "platform/ui/icon_loader.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace plenora {

namespace {

// The mail-read icon at 48, in lavender.
class MailReadIcon : public QLabel {
public:
    MailReadIcon()
    {
        setObjectName(QStringLiteral("mailReadIcon"));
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
    name_ = new AuthTextField(QStringLiteral("Nombre"), false, AuthKeyboard::text, auth_validators::required);
    email_ = new AuthTextField(QStringLiteral("Email"), false, AuthKeyboard::email, auth_validators::email);
    password_ = new AuthTextField(QStringLiteral("Contraseña (mín. 8)"), true, AuthKeyboard::text,
                                  auth_validators::password);
    form->addWidget(name_);
    form->addWidget(email_);
    form->addWidget(password_);
    errorLabel_ = AuthScaffold::errorLabel();
    errorBox_ = new QWidget;
    auto* errorLayout = new QVBoxLayout(errorBox_);
    errorLayout->setContentsMargins(0, 0, 0, 12);
    errorLayout->addWidget(errorLabel_);
    form->addWidget(errorBox_);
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

    auto* footer = new QWidget;
    auto* foot = new QVBoxLayout(footer);
    foot->setContentsMargins(0, 0, 0, 0);
    auto* haveAccount = AuthScaffold::textButton(QStringLiteral("Ya tengo cuenta"));
    haveAccount->setObjectName(QStringLiteral("haveAccountButton"));
    connect(haveAccount, &QPushButton::clicked, this,
            [this] { AuthScaffold::goTo(this, container_, QStringLiteral("/login")); });
    foot->addWidget(haveAccount, 0, Qt::AlignHCenter);

    scaffold_ = new AuthScaffold(QStringLiteral("Crea tu cuenta"), QStringLiteral("Sincroniza en Android, iPhone y Windows"),
                                 content, footer);
    // Escape, Alt+Left and the mouse's back button do what the footer's way to the login does.
    scaffold_->setBackAction([haveAccount] { QTimer::singleShot(0, haveAccount, [haveAccount] { haveAccount->click(); }); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    refresh();
}

void RegisterScreen::refresh()
{
    form_->setVisible(!done_);
    doneView_->setVisible(done_);
    errorLabel_->setText(error_.value_or(QString()));
    errorBox_->setVisible(error_.has_value());
    submit_->setLoading(loading_);
}

QCoro::Task<void> RegisterScreen::submit()
{
    if (loading_ || done_) {
        co_return;
    }
    const bool nameOk = name_->validate();
    const bool emailOk = email_->validate();
    const bool passwordOk = password_->validate();
    if (!nameOk || !emailOk || !passwordOk) {
        co_return;
    }
    loading_ = true;
    error_.reset();
    refresh();
    const QString name = name_->text().trimmed();
    const QString email = email_->text().trimmed();
    const QString password = password_->text();
    QPointer<RegisterScreen> self(this);
    AuthNotifier& auth = container_.notifier(authProvider);
    const std::optional<QString> answer = co_await auth.signUp(name, email, password);
    if (!self) {
        co_return;
    }
    loading_ = false;
    if (answer) {
        error_ = answer;
    } else {
        done_ = true;
    }
    refresh();
}

}  // namespace plenora
