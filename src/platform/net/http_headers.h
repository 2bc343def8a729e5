#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <initializer_list>
#include <optional>

namespace plenora::platform {

// An ordered list of header fields. Names compare case-insensitively; values are kept as given.
class HttpHeaders {
public:
    using Field = QPair<QByteArray, QByteArray>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields);
    explicit HttpHeaders(QList<Field> fields);

    // Replaces every field of that name by one field (appended when there was none).
    HttpHeaders& set(const QByteArray& name, const QByteArray& value);
    // Appends a field, keeping earlier ones of the same name.
    HttpHeaders& add(const QByteArray& name, const QByteArray& value);
    HttpHeaders& remove(const QByteArray& name);

    bool contains(const QByteArray& name) const;
    // The first value of that name, if any.
    std::optional<QByteArray> value(const QByteArray& name) const;
    // The first value of that name, or the fallback.
    QByteArray valueOr(const QByteArray& name, const QByteArray& fallback = {}) const;
    // Every value of that name, in order.
    QList<QByteArray> values(const QByteArray& name) const;

    const QList<Field>& fields() const { return fields_; }
    bool isEmpty() const { return fields_.isEmpty(); }
    qsizetype size() const { return fields_.size(); }

    friend bool operator==(const HttpHeaders&, const HttpHeaders&) = default;

private:
    QList<Field> fields_;
};

}  // namespace plenora::platform
