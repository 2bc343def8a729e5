/*
 * Reads a cloud user object into CloudUser. Only a non-empty text "id" is required; the other
 * fields fall back to empty values.
 */
#include "platform/cloud/cloud_user.h"

namespace plenora::platform {

namespace {
QString text(const platform::OrderedJson& json, const char* name)
{
    const auto it = json.find(name);
    return it != json.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}
}  // namespace

std::optional<CloudUser> CloudUser::fromJson(const platform::OrderedJson& json)
{
    if (!json.is_object()) {
        return std::nullopt;
    }
    CloudUser user;
    user.id = text(json, "id");
    // An "id" that is missing or not a string rejects the whole user.
    if (user.id.isEmpty()) {
        return std::nullopt;
    }
    user.email = text(json, "email");
    user.emailConfirmedAt = text(json, "email_confirmed_at");
    const auto meta = json.find("user_metadata");
    if (meta != json.end() && meta->is_object()) {
        user.userMetadata = *meta;
    }
    // Keeping the whole input lets toStored write back fields this struct does not read.
    user.json = json;
    return user;
}

}  // namespace plenora::platform
