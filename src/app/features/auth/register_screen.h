#pragma once

#include "platform/state/provider.h"

#include <QWidget>

#include <optional>

namespace plenora {

class AuthPrimaryButton;
class AuthScaffold;
class AuthRequestForm;
class AuthTextField;
class ThemedLabel;

// The registration page: name, e-mail and password; after a sign-up it asks the user to verify
// the e-mail and stays on that view.
class RegisterScreen : public QWidget {
    Q_OBJECT

public:
    explicit RegisterScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);

    bool isLoading() const;
    bool isDone() const;
    std::optional<QString> error() const;

    AuthScaffold* scaffold() const { return scaffold_; }
    AuthTextField* nameField() const { return name_; }
    AuthTextField* emailField() const { return email_; }
    AuthTextField* passwordField() const { return password_; }
    AuthPrimaryButton* submitButton() const { return submit_; }
    AuthPrimaryButton* toLoginButton() const { return toLogin_; }
    QWidget* formView() const { return form_; }
    QWidget* doneView() const { return doneView_; }

    // Validates the form, then signs up with the trimmed name and e-mail (one sign-up at a time).
    void submit();

private:
    platform::ProviderContainer& container_;
    AuthScaffold* scaffold_;
    QWidget* form_;
    AuthTextField* name_;
    AuthTextField* email_;
    AuthTextField* password_;
    AuthPrimaryButton* submit_;
    QWidget* doneView_;
    AuthPrimaryButton* toLogin_;
    AuthRequestForm* request_;
};

}  // namespace plenora
