#pragma once

#include "platform/state/provider.h"

#include <QWidget>

#include <optional>

class QAbstractButton;
class QPushButton;

namespace plenora {

namespace platform::ui {
class SingleFlight;
}

class AuthPrimaryButton;
class AuthScaffold;
class AuthSubmit;
class AuthTextField;
class ThemedLabel;

// The sign-in page: Google, the e-mail form (always shown without a cloud, behind a toggle with
// one) and the local guest mode. It never navigates after a sign-in: the router's redirect
// leaves the page when the auth state changes.
class LoginScreen : public QWidget {
    Q_OBJECT

public:
    explicit LoginScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);

    bool isLoading() const;
    bool isGoogleLoading() const;
    std::optional<QString> error() const { return error_; }
    bool showEmail() const { return showEmail_; }
    // The e-mail form stands: asked for, or always without a cloud.
    bool emailFormShown() const;

    AuthScaffold* scaffold() const { return scaffold_; }
    AuthTextField* emailField() const { return email_; }
    AuthTextField* passwordField() const { return password_; }
    AuthPrimaryButton* signInButton() const { return signIn_; }
    QAbstractButton* googleButton() const { return google_; }
    QPushButton* guestButton() const { return guest_; }
    QPushButton* toggleEmailButton() const { return toggleEmail_; }
    QPushButton* registerButton() const { return register_; }
    QPushButton* forgotButton() const { return forgot_; }
    // What the program had to tell on arrival (a session that ended, preferences reset, ...).
    ThemedLabel* noticeLabel() const { return notice_; }

    // The e-mail sign-in: validates the form, then signs in with the trimmed e-mail. Each way in
    // runs once at a time: a press while it runs is ignored.
    void submitEmail();
    void signInWithGoogle();
    void continueAsGuest();

private:
    void setShowEmail(bool show);
    void setError(std::optional<QString> error);
    void refresh();
    void takeNotices();

    platform::ProviderContainer& container_;
    AuthSubmit* emailSubmit_;
    AuthSubmit* googleSubmit_;
    platform::ui::SingleFlight* guestSubmit_;
    bool showEmail_ = false;
    std::optional<QString> error_;

    AuthScaffold* scaffold_;
    QWidget* noticeBox_;
    ThemedLabel* notice_;
    QAbstractButton* google_;
    QWidget* emailForm_;
    AuthTextField* email_;
    AuthTextField* password_;
    QWidget* formErrorBox_;
    ThemedLabel* formError_;
    AuthPrimaryButton* signIn_;
    QPushButton* forgot_;
    QWidget* bottomErrorBox_;
    ThemedLabel* bottomError_;
    QPushButton* register_ = nullptr;
    QPushButton* toggleEmail_ = nullptr;
    QPushButton* guest_;
};

}  // namespace plenora
