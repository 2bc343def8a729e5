#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace plenora::platform {

// Builds a query string in order: "key=value" pairs and bare flags joined by "&", keys and
// values encoded with encodeUriComponent.
//
//   QueryBuilder().add("titles", "Café con leche").addFlag("explaintext").toString()
//     == "titles=Caf%C3%A9%20con%20leche&explaintext"
class QueryBuilder {
public:
    QueryBuilder& add(const QString& key, const QString& value);
    // A key without "=value" (as in "&explaintext&").
    QueryBuilder& addFlag(const QString& key);
    // A part that is already encoded, taken as it is.
    QueryBuilder& addEncoded(const QString& part);

    bool isEmpty() const { return parts_.isEmpty(); }
    QString toString() const;
    // The address with this query in place of its own; the percent-encoding is kept as built.
    QUrl applyTo(const QUrl& url) const;

private:
    QList<QString> parts_;
};

}  // namespace plenora::platform
