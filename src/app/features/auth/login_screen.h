#pragma once

#include "platform/state/provider.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QPushButton;

namespace plenora {

namespace platform::ui {
class SingleFlight;
}

class AuthNotifier;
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
    // A page left while it waits on Google (to the sign-up page, say) ends that sign-in.
    ~LoginScreen() override;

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
    // Shown while the page waits on Google (the browser's consent): ends that sign-in.
    QPushButton* stopGoogleButton() const { return stopGoogle_; }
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
    // Stops waiting on Google: the pending sign-in ends and the page is as before it.
    void stopWaitingForGoogle();

private:
    static QCoro::Task<void> runGoogle(QPointer<LoginScreen> self, AuthNotifier* auth, quint64 attempt);
    void setGoogleWaiting(bool waiting);
    void setShowEmail(bool show);
    void setError(std::optional<QString> error);
    void refresh();
    void takeNotices();

    platform::ProviderContainer& container_;
    AuthSubmit* emailSubmit_;
    bool googleWaiting_ = false;
    quint64 googleAttempt_ = 0;  // moves on when the page stops waiting on an attempt
    platform::ui::SingleFlight* guestSubmit_;
    bool showEmail_ = false;
    std::optional<QString> error_;

    AuthScaffold* scaffold_;
    QWidget* noticeBox_;
    ThemedLabel* notice_;
    QAbstractButton* google_;
    QWidget* stopGoogleBox_;
    QPushButton* stopGoogle_;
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
