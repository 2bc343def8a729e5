#include "platform/cloud/cloud_session.h"

#include "platform/system/bounded_json.h"
#include "platform/system/clock.h"

#include <cmath>

namespace plenora::platform {

namespace {

QString text(const nlohmann::ordered_json& json, const char* name)
{
    const auto it = json.find(name);
    return it != json.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

std::optional<double> number(const nlohmann::ordered_json& json, const char* name)
{
    const auto it = json.find(name);
    if (it == json.end() || !it->is_number()) {
        return std::nullopt;
    }
    const double value = it->get<double>();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

bool CloudSession::expiresWithin(std::chrono::milliseconds margin) const
{
    if (!expiresAt.isValid()) {
        return false;
    }
    return Clock::nowMsecs() + margin.count() >= expiresAt.toMSecsSinceEpoch();
}

std::optional<CloudSession> CloudSession::fromJson(const nlohmann::ordered_json& json)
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
    if (const auto at = number(json, "expires_at")) {
        session.expiresAt = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(*at), Qt::UTC);
    } else if (const auto in = number(json, "expires_in")) {
        session.expiresAt =
            QDateTime::fromMSecsSinceEpoch(Clock::nowMsecs() + static_cast<qint64>(*in * 1000.0), Qt::UTC);
    }
    return session;
}

QString CloudSession::toStored() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["access_token"] = accessToken.toStdString();
    json["refresh_token"] = refreshToken.toStdString();
    if (expiresAt.isValid()) {
        json["expires_at"] = expiresAt.toSecsSinceEpoch();
    }
    json["user"] = user.json;
    return QString::fromStdString(json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

std::optional<CloudSession> CloudSession::fromStored(const QString& text)
{
    const std::string bytes = text.toStdString();
    const nlohmann::ordered_json json = parseJson(bytes);
    if (json.is_discarded()) {
        return std::nullopt;
    }
    return fromJson(json);
}

}  // namespace plenora::platform
