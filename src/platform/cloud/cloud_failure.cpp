/*
 * Turns a non-2xx cloud answer into a CloudFailure by reading its JSON body. fromResponse takes
 * the error code from the body and hands the raw body to messageFor, which parses it again and
 * picks the message text. Both go through parseObject, so a body whose parsed value is not a JSON
 * object is read as an empty object and gives the fallback message and an empty code.
 */
#include "platform/cloud/cloud_failure.h"

#include "platform/net/http_response.h"
#include "platform/system/bounded_json.h"

#include <nlohmann/json.hpp>

namespace plenora::platform {

namespace {

nlohmann::json parseObject(const QByteArray& body)
{
    nlohmann::json doc = parseJson<nlohmann::json>(std::string_view(body.constData(), size_t(body.size())));
    // Anything that is not an object becomes an empty object, so the field lookups below simply
    // find nothing.
    return doc.is_object() ? doc : nlohmann::json::object();
}

QString textField(const nlohmann::json& doc, const char* name)
{
    const auto it = doc.find(name);
    // A missing field, or one holding a number or null, gives an empty text, so the caller moves
    // on to its next choice.
    if (it == doc.end() || !it->is_string()) {
        return {};
    }
    return QString::fromStdString(it->get<std::string>()).trimmed();
}

}  // namespace

CloudFailure::CloudFailure(int status, QString message, QString code)
    : Failure(std::move(message)), status_(status), code_(std::move(code))
{
}

QString CloudFailure::messageFor(int status, const QByteArray& body)
{
    const nlohmann::json doc = parseObject(body);
    // Order decides: for {"msg": "  ", "message": "Bad"} the "msg" text trims to empty and "Bad"
    // is chosen.
    for (const char* field : {"msg", "message", "error_description", "error"}) {
        const QString text = textField(doc, field);
        if (!text.isEmpty()) {
            return text;
        }
    }
    // For example, status 500 with an empty body gives "Error del servidor (500)".
    return QStringLiteral("Error del servidor (%1)").arg(status);
}

CloudFailure CloudFailure::fromResponse(const HttpResponse& response)
{
    const nlohmann::json doc = parseObject(response.body);
    QString code = textField(doc, "error_code");
    // A numeric "code" is not a string, so it also leaves the code empty.
    if (code.isEmpty()) {
        code = textField(doc, "code");
    }
    return CloudFailure(response.statusCode, messageFor(response.statusCode, response.body), code);
}

}  // namespace plenora::platform
