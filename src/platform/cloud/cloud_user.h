#pragma once

#include <QString>

#include "platform/system/ordered_json.h"

#include <optional>

namespace plenora::platform {

// A cloud account as the cloud describes it.
struct CloudUser {
    QString id;
    // Empty when the account has no e-mail.
    QString email;
    // When the e-mail was confirmed, as the cloud wrote it (ISO-8601); empty while unconfirmed.
    QString emailConfirmedAt;
    // The metadata given at sign-up or changed later (for example {"name": "Ana"}); an object.
    platform::OrderedJson userMetadata = platform::OrderedJson::object();
    // The whole user object as it arrived, kept so that nothing of it is lost when stored.
    platform::OrderedJson json = platform::OrderedJson::object();

    bool isEmailConfirmed() const { return !emailConfirmedAt.isEmpty(); }

    // The user object of a cloud answer; none when it is not an object with a text "id".
    static std::optional<CloudUser> fromJson(const platform::OrderedJson& json);
};

}  // namespace plenora::platform
