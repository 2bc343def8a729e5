/*
 * Keeps header fields in one ordered list, and every lookup, replacement and removal matches names
 * with a case-insensitive byte comparison, while names and values keep the spelling they were
 * given. set rewrites the first matching field in place and drops later ones, so that field keeps
 * its position. add only appends. The readers scan from the front, so value gives the earliest
 * match.
 */
#include "platform/net/http_headers.h"

namespace plenora::platform {

namespace {
bool sameName(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
}  // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields) : fields_(fields) {}

HttpHeaders::HttpHeaders(QList<Field> fields) : fields_(std::move(fields)) {}

HttpHeaders& HttpHeaders::set(const QByteArray& name, const QByteArray& value)
{
    // Index of the first field with this name; -1 while none has been seen.
    qsizetype first = -1;
    for (qsizetype i = 0; i < fields_.size();) {
        if (sameName(fields_[i].first, name)) {
            if (first < 0) {
                first = i;
                fields_[i].second = value;
                ++i;
            } else {
                // i is not advanced here, since removeAt shifts the next field into slot i.
                // Example: [A:1, b:2, a:3] with set("a", "9") gives [A:9, b:2], and the kept field
                // is still spelled "A".
                fields_.removeAt(i);
            }
        } else {
            ++i;
        }
    }
    if (first < 0) {
        fields_.append({name, value});
    }
    return *this;
}

HttpHeaders& HttpHeaders::add(const QByteArray& name, const QByteArray& value)
{
    fields_.append({name, value});
    return *this;
}

HttpHeaders& HttpHeaders::remove(const QByteArray& name)
{
    fields_.removeIf([&](const Field& f) { return sameName(f.first, name); });
    return *this;
}

bool HttpHeaders::contains(const QByteArray& name) const
{
    return value(name).has_value();
}

std::optional<QByteArray> HttpHeaders::value(const QByteArray& name) const
{
    for (const Field& f : fields_) {
        if (sameName(f.first, name)) {
            return f.second;
        }
    }
    return std::nullopt;
}

QByteArray HttpHeaders::valueOr(const QByteArray& name, const QByteArray& fallback) const
{
    return value(name).value_or(fallback);
}

QList<QByteArray> HttpHeaders::values(const QByteArray& name) const
{
    QList<QByteArray> out;
    for (const Field& f : fields_) {
        if (sameName(f.first, name)) {
            out.append(f.second);
        }
    }
    return out;
}

}  // namespace plenora::platform
