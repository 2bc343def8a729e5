#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace plenora {

class DecoratedField;
class ThemedLabel;

// The sign-in forms' checks: none when the text passes, else the message to show.
namespace auth_validators {
// Empty or without "@".
std::optional<QString> email(const QString& text);
// Empty or shorter than 8 characters.
std::optional<QString> password(const QString& text);
// Empty (blanks pass: the text is not trimmed for the check).
std::optional<QString> required(const QString& text);
}  // namespace auth_validators

enum class AuthKeyboard { text, email };

// A text field of a sign-in form in the app's filled look, with the label as its hint and 16 of
// space below. Its validator runs only when the form asks (validate()); the message then stands
// in red under the field until the next check.
class AuthTextField : public QWidget {
    Q_OBJECT
public:
    using Validator = std::function<std::optional<QString>(const QString&)>;

    AuthTextField(const QString& label, bool obscure = false, AuthKeyboard keyboard = AuthKeyboard::text,
                  Validator validator = {}, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return edit_; }
    QString label() const { return label_; }

    // Runs the validator: true when the text passes (or there is none to run).
    bool validate();
    // The message of the last failed check, empty when it passed.
    QString errorText() const;

    static constexpr int kSpaceBelow = 16;

signals:
    // Return pressed in the field.
    void submitted();

private:
    QString label_;
    Validator validator_;
    QLineEdit* edit_;
    DecoratedField* field_;
    ThemedLabel* error_;
};

}  // namespace plenora
