#pragma once

#include "platform/state/provider.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace plenora {

class AuthPrimaryButton;
class AuthScaffold;
class AuthTextField;
class ThemedLabel;

// The password-reset page: sends the reset mail for an address and then says so, whether or not
// the address has an account.
class ForgotPasswordScreen : public QWidget {
    Q_OBJECT

public:
    explicit ForgotPasswordScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }
    bool isSent() const { return sent_; }
    std::optional<QString> error() const { return error_; }

    AuthScaffold* scaffold() const { return scaffold_; }
    AuthTextField* emailField() const { return email_; }
    AuthPrimaryButton* sendButton() const { return send_; }
    QWidget* formView() const { return form_; }
    QWidget* sentView() const { return sentView_; }

    // Sends the mail for the trimmed e-mail; a blank address does nothing.
    QCoro::Task<void> submit();

private:
    void refresh();

    platform::ProviderContainer& container_;
    bool loading_ = false;
    bool sent_ = false;
    std::optional<QString> error_;

    AuthScaffold* scaffold_;
    QWidget* form_;
    AuthTextField* email_;
    QWidget* errorBox_;
    ThemedLabel* errorLabel_;
    AuthPrimaryButton* send_;
    QWidget* sentView_;
};

}  // namespace plenora
