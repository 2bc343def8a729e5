#pragma once

#include "platform/state/provider.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QPushButton;

namespace plenora {

class AuthPrimaryButton;
class AuthScaffold;
class AuthTextField;
class ThemedLabel;

// The registration page: name, e-mail and password; after a sign-up it asks the user to verify
// the e-mail and stays on that view.
class RegisterScreen : public QWidget {
    Q_OBJECT

public:
    explicit RegisterScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }
    bool isDone() const { return done_; }
    std::optional<QString> error() const { return error_; }

    AuthScaffold* scaffold() const { return scaffold_; }
    AuthTextField* nameField() const { return name_; }
    AuthTextField* emailField() const { return email_; }
    AuthTextField* passwordField() const { return password_; }
    AuthPrimaryButton* submitButton() const { return submit_; }
    AuthPrimaryButton* toLoginButton() const { return toLogin_; }
    QWidget* formView() const { return form_; }
    QWidget* doneView() const { return doneView_; }

    // Validates the form, then signs up with the trimmed name and e-mail.
    QCoro::Task<void> submit();

private:
    void refresh();

    platform::ProviderContainer& container_;
    bool loading_ = false;
    bool done_ = false;
    std::optional<QString> error_;

    AuthScaffold* scaffold_;
    QWidget* form_;
    AuthTextField* name_;
    AuthTextField* email_;
    AuthTextField* password_;
    QWidget* errorBox_;
    ThemedLabel* errorLabel_;
    AuthPrimaryButton* submit_;
    QWidget* doneView_;
    AuthPrimaryButton* toLogin_;
};

}  // namespace plenora
