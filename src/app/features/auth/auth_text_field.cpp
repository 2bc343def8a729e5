/*
 * Provides the sign-in forms' validators and a labelled field. The field wraps a line edit in the
 * decorated look, with a hidden red message below it. validate runs the validator on demand and
 * shows or hides the message, and pressing Return in the edit is re-emitted as submitted.
 */
#include "features/auth/auth_text_field.h"

#include "core/theme/decorated_field.h"
#include "core/theme/themed_label.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace plenora {

namespace auth_validators {

std::optional<QString> email(const QString& text)
{
    // Only the presence of "@" is checked: "a@" passes and "ab" fails.
    if (text.isEmpty() || !text.contains(QLatin1Char('@'))) {
        return QStringLiteral("Email inválido");
    }
    return std::nullopt;
}

std::optional<QString> password(const QString& text)
{
    // QString::size counts UTF-16 units, so a character outside the basic plane counts as two
    // toward the 8.
    if (text.size() < 8) {
        return QStringLiteral("Mínimo 8 caracteres");
    }
    return std::nullopt;
}

std::optional<QString> required(const QString& text)
{
    // Only an empty string fails; "  " passes.
    if (text.isEmpty()) {
        return QStringLiteral("Requerido");
    }
    return std::nullopt;
}

}  // namespace auth_validators

AuthTextField::AuthTextField(const QString& label, bool obscure, AuthKeyboard keyboard, Validator validator,
                             QWidget* parent)
    : QWidget(parent), label_(label), validator_(std::move(validator)), edit_(new QLineEdit)
{
    // obscure takes precedence: a password field never gets the e-mail keyboard hints, whatever
    // keyboard says.
    if (obscure) {
        edit_->setEchoMode(QLineEdit::Password);
        edit_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    } else if (keyboard == AuthKeyboard::email) {
        edit_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    }
    edit_->setAccessibleName(label);
    field_ = new DecoratedField(edit_, label);
    error_ = new ThemedLabel({}, [](Brightness b) { return AppTypography::bodySmall(b).withColor(AppColors::error); });
    error_->setObjectName(QStringLiteral("authFieldError"));
    error_->setWordWrap(true);
    // The message is inset 12 on each side and 4 below the field.
    error_->setContentsMargins(12, 4, 12, 0);
    error_->hide();

    auto* layout = new QVBoxLayout(this);
    // The 16 of space sits below the message, so it stays the same whether or not the message
    // shows.
    layout->setContentsMargins(0, 0, 0, kSpaceBelow);
    layout->setSpacing(0);
    layout->addWidget(field_);
    layout->addWidget(error_);
    connect(edit_, &QLineEdit::returnPressed, this, &AuthTextField::submitted);
}

QString AuthTextField::text() const
{
    return edit_->text();
}

void AuthTextField::setText(const QString& text)
{
    edit_->setText(text);
}

bool AuthTextField::validate()
{
    // With no validator the result is always a pass, and any old message is cleared.
    const std::optional<QString> message = validator_ ? validator_(edit_->text()) : std::nullopt;
    error_->setText(message.value_or(QString()));
    error_->setVisible(message.has_value());
    return !message.has_value();
}

QString AuthTextField::errorText() const
{
    return error_->text();
}

}  // namespace plenora
