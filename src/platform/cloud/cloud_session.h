#pragma once

#include "platform/cloud/cloud_user.h"

#include <QDateTime>
#include <QString>

#include "platform/system/ordered_json.h"

#include <chrono>
#include <optional>

namespace plenora::platform {

// A signed-in cloud session. The tokens are secrets: they go only into request headers and the
// secure store, never into a log line, a preference or a message.
struct CloudSession {
    QString accessToken;
    QString refreshToken;
    // When the access token expires (UTC); invalid when the cloud gave no expiry.
    QDateTime expiresAt;
    CloudUser user;

    // Whether the access token has expired or expires within the margin (by platform::Clock).
    // False when the expiry is unknown.
    bool expiresWithin(std::chrono::milliseconds margin) const;

    // A token answer of the cloud: "access_token", "refresh_token", "expires_at" (Unix seconds)
    // or else "expires_in" (seconds from now), and "user". None when a token or the user is
    // missing.
    static std::optional<CloudSession> fromJson(const platform::OrderedJson& json);
    // The stored form, which fromStored reads back.
    QString toStored() const;
    static std::optional<CloudSession> fromStored(const QString& text);
};

}  // namespace plenora::platform
