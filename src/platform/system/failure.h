#pragma once

#include <QString>

#include <exception>
#include <string>

namespace plenora {

// The failure every asynchronous operation raises. Its text form is "Exception: " followed by
// the message; screens show that text, some after removing the prefix.
class Failure : public std::exception {
public:
    explicit Failure(QString message);

    const QString& message() const noexcept { return message_; }
    // "Exception: <message>".
    QString text() const;
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    std::string what_;
};

// The text form of any caught exception: a Failure's text, otherwise "Exception: " + what().
QString failureText(const std::exception& e);
QString failureText(std::exception_ptr e);

// The text with a leading "Exception: " removed (as some screens show it).
QString withoutExceptionPrefix(const QString& text);

}  // namespace plenora
