/*
 * Builds the "Exception: " text every failure shows, keeps a UTF-8 copy of it for what(), and
 * turns any caught exception into the same form.
 */
#include "platform/system/failure.h"

namespace plenora {

namespace {
const QString kPrefix = QStringLiteral("Exception: ");
}

// message_ is declared before what_, so it is already set when text() reads it here.
Failure::Failure(QString message) : message_(std::move(message)), what_(text().toStdString()) {}

QString Failure::text() const { return kPrefix + message_; }

QString failureText(const std::exception& e)
{
    if (const auto* f = dynamic_cast<const Failure*>(&e)) {
        return f->text();
    }
    return kPrefix + QString::fromUtf8(e.what());
}

QString failureText(std::exception_ptr e)
{
    // A null pointer gives an empty string; an exception not derived from std::exception gives
    // "Exception: unknown error".
    if (!e) {
        return {};
    }
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return failureText(ex);
    } catch (...) {
        return kPrefix + QStringLiteral("unknown error");
    }
}

QString withoutExceptionPrefix(const QString& text)
{
    return text.startsWith(kPrefix) ? text.mid(kPrefix.size()) : text;
}

}  // namespace plenora
