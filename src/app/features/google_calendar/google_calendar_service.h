#pragma once

#include "platform/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace plenora {

struct GoogleAccount {
    QString id;
    QString email;
    QString name;
};

// Google sign-in and Calendar import and export. The desktop consent flow joins later; until
// then a sign-in does not succeed and a sign-out has nothing to end.
class GoogleCalendarService {
public:
    virtual ~GoogleCalendarService() = default;
    virtual QCoro::Task<bool> signIn() { co_return false; }
    virtual QCoro::Task<void> signOut() { co_return; }
    virtual std::optional<GoogleAccount> account() const { return std::nullopt; }
    virtual std::optional<QString> lastError() const { return std::nullopt; }
};

inline const platform::Provider<std::shared_ptr<GoogleCalendarService>> googleCalendarServiceProvider{
    "googleCalendarServiceProvider", [](platform::Ref&) { return std::make_shared<GoogleCalendarService>(); }};

}  // namespace plenora
