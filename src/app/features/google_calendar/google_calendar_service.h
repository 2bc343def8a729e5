#pragma once

#include "features/google_calendar/google_desktop_auth.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace plenora {

class AppDatabase;

// Google sign-in and the import and export of the primary Google Calendar.
class GoogleCalendarService {
public:
    GoogleCalendarService();
    virtual ~GoogleCalendarService();

    // A new consent in the browser (joining one under way); true when an account came back.
    // On failure lastError holds the Spanish message.
    virtual QCoro::Task<bool> signIn();
    // True at once when signed in already, else signIn.
    virtual QCoro::Task<bool> signInUnlessSignedIn();
    virtual QCoro::Task<void> signOut();
    // Ends the sign-in under way (GoogleDesktopAuth::cancelSignIn).
    virtual void cancelSignIn() { auth_.cancelSignIn(); }
    virtual std::optional<GoogleAccount> account() const;
    virtual std::optional<QString> lastError() const { return lastError_; }
    // Why the last import or export ended early (in Spanish, without the "Exception: " prefix);
    // none when it ran to its end.
    std::optional<QString> lastTransferError() const { return lastTransferError_; }

    // The authorised client; signs in first when there is none. None when that fails.
    QCoro::Task<std::shared_ptr<GoogleAuthorizedClient>> calendarClient();
    // Imports timed events of the primary calendar around today; gives how many were inserted.
    QCoro::Task<int> syncToLocalCalendar(AppDatabase& db, QString userId);
    // Creates a Google event in the year for each of the user's events without one; gives how
    // many were created.
    QCoro::Task<int> pushLocalEvents(AppDatabase& db, int year, QString userId);
    // Opens the Google Calendar web page in the browser when it can be opened.
    QCoro::Task<void> openCalendar();

    // The Spanish message for a failure's text form.
    static QString friendlyGoogleError(const QString& failure);
    static QString friendlyGoogleError(std::exception_ptr failure);

    GoogleDesktopAuth& desktopAuth() { return auth_; }

private:
    GoogleDesktopAuth auth_;
    std::optional<QString> lastError_;
    std::optional<QString> lastTransferError_;
};

inline const platform::Provider<std::shared_ptr<GoogleCalendarService>> googleCalendarServiceProvider{
    "googleCalendarServiceProvider", [](platform::Ref&) { return std::make_shared<GoogleCalendarService>(); }};

}  // namespace plenora
