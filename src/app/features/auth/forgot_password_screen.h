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

// The password-reset page: sends the reset mail for an address and then says so, whether or not
// the address has an account.
class ForgotPasswordScreen : public QWidget {
    Q_OBJECT

public:
    explicit ForgotPasswordScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);

    bool isLoading() const;
    bool isSent() const;
    std::optional<QString> error() const;

    AuthScaffold* scaffold() const { return scaffold_; }
    AuthTextField* emailField() const { return email_; }
    AuthPrimaryButton* sendButton() const { return send_; }
    QWidget* formView() const { return form_; }
    QWidget* sentView() const { return sentView_; }

    // Sends the mail for the trimmed e-mail (one request at a time); a blank address does nothing.
    void submit();

private:
    platform::ProviderContainer& container_;
    AuthScaffold* scaffold_;
    QWidget* form_;
    AuthTextField* email_;
    AuthPrimaryButton* send_;
    QWidget* sentView_;
    AuthRequestForm* request_;
};

}  // namespace plenora
