/*
 * Collects query parts that are already encoded, in order, and joins them with "&". applyTo clears
 * the query when there are no parts; otherwise it sets the query in tolerant mode so the encoding
 * is kept as built.
 */
#include "platform/net/query_builder.h"

#include "platform/net/uri_encoding.h"

namespace plenora::platform {

QueryBuilder& QueryBuilder::add(const QString& key, const QString& value)
{
    parts_.append(encodeUriComponent(key) + QLatin1Char('=') + encodeUriComponent(value));
    return *this;
}

QueryBuilder& QueryBuilder::addFlag(const QString& key)
{
    parts_.append(encodeUriComponent(key));
    return *this;
}

QueryBuilder& QueryBuilder::addEncoded(const QString& part)
{
    parts_.append(part);
    return *this;
}

QString QueryBuilder::toString() const
{
    return parts_.join(QLatin1Char('&'));
}

QUrl QueryBuilder::applyTo(const QUrl& url) const
{
    QUrl out = url;
    if (parts_.isEmpty()) {
        // A null QString leaves the address with no query at all, not a bare "?".
        out.setQuery(QString());
    } else {
        out.setQuery(toString(), QUrl::TolerantMode);
    }
    return out;
}

}  // namespace plenora::platform
