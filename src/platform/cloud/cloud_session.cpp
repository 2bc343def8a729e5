/*
 * Converts between cloud token answers, the stored text and CloudSession. fromJson needs both
 * tokens and a user object that CloudUser::fromJson accepts, then takes the expiry from
 * "expires_at", or else from "expires_in", held to the range from 1970 up to kLatestExpirySecs.
 * toStored writes the tokens, the expiry as whole Unix seconds and the user's raw json. fromStored
 * parses that text and passes it through fromJson, so a stored session gets the same checks as a
 * fresh answer. A stored session always comes back through "expires_at" and loses any sub-second
 * part.
 */
#include "platform/cloud/cloud_session.h"

#include "platform/system/bounded_json.h"
#include "platform/system/clock.h"

#include <algorithm>

namespace plenora::platform {

namespace {

// A missing or non-string field gives an empty text, which fromJson treats as absent.
QString text(const platform::OrderedJson& json, const char* name)
{
    const auto it = json.find(name);
    return it != json.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The latest expiry kept: the last second of the year 9999, which every date type here holds. An
// answer that claims a later one, or an earlier one than 1970, is held to these ends.
constexpr qint64 kLatestExpirySecs = 253'402'300'799;

std::optional<qint64> seconds(const platform::OrderedJson& json, const char* name, qint64 lo, qint64 hi)
{
    const auto it = json.find(name);
    // An absent key gives none, so fromJson can fall back to its next expiry field.
    if (it == json.end()) {
        return std::nullopt;
    }
    return clampedInteger(*it, lo, hi);
}

}  // namespace

bool CloudSession::expiresWithin(std::chrono::milliseconds margin) const
{
    // A session without a known expiry never counts as due.
    if (!expiresAt.isValid()) {
        return false;
    }
    // For example, with a 60 s margin and an expiry 30 s from now, now+60000 ≥ now+30000 ms, so
    // the result is true.
    return Clock::nowMsecs() + margin.count() >= expiresAt.toMSecsSinceEpoch();
}

std::optional<CloudSession> CloudSession::fromJson(const platform::OrderedJson& json)
{
    if (!json.is_object()) {
        return std::nullopt;
    }
    CloudSession session;
    session.accessToken = text(json, "access_token");
    session.refreshToken = text(json, "refresh_token");
    if (session.accessToken.isEmpty() || session.refreshToken.isEmpty()) {
        return std::nullopt;
    }
    const auto user = json.find("user");
    if (user == json.end()) {
        return std::nullopt;
    }
    std::optional<CloudUser> parsed = CloudUser::fromJson(*user);
    if (!parsed) {
        return std::nullopt;
    }
    session.user = std::move(*parsed);
    // "expires_at" wins when present. When neither field is present, expiresAt stays invalid.
    if (const auto at = seconds(json, "expires_at", 0, kLatestExpirySecs)) {
        session.expiresAt = QDateTime::fromSecsSinceEpoch(*at, Qt::UTC);
    } else if (const auto in = seconds(json, "expires_in", 0, kLatestExpirySecs)) {
        // The min caps the sum at the latest kept second: "expires_in": 3600 gives now + 3600 s,
        // while a huge value lands at the end of year 9999.
        const qint64 nowSecs = Clock::nowMsecs() / 1000;
        session.expiresAt = QDateTime::fromMSecsSinceEpoch(
            Clock::nowMsecs() + std::min(*in, kLatestExpirySecs - nowSecs) * 1000, Qt::UTC);
    }
    return session;
}

QString CloudSession::toStored() const
{
    platform::OrderedJson json = platform::OrderedJson::object();
    json["access_token"] = accessToken.toStdString();
    json["refresh_token"] = refreshToken.toStdString();
    if (expiresAt.isValid()) {
        // Only a valid expiry is written, so a session without one reads back still without one.
        json["expires_at"] = expiresAt.toSecsSinceEpoch();
    }
    // The whole user object is kept, so fromStored rebuilds the user through the same
    // CloudUser::fromJson checks.
    json["user"] = user.json;
    // With the replace handler, invalid UTF-8 in a token or in user data is written as U+FFFD
    // instead of making dump throw.
    return QString::fromStdString(json.dump(-1, ' ', false, platform::OrderedJson::error_handler_t::replace));
}

std::optional<CloudSession> CloudSession::fromStored(const QString& text)
{
    const std::string bytes = text.toStdString();
    const platform::OrderedJson json = parseJson(bytes);
    // A discarded parse gives none. Any other value still has to pass fromJson, so an entry
    // without tokens or a user also reads as none.
    if (json.is_discarded()) {
        return std::nullopt;
    }
    return fromJson(json);
}

}  // namespace plenora::platform
