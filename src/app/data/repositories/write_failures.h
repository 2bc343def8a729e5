#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <exception>

namespace plenora {

// Tells the user when a change could not be stored: the repositories report every write that
// failed (the caller gets the failure as well), the root view shows the message.
class WriteFailures : public QObject {
    Q_OBJECT

public:
    static WriteFailures& instance();
    // The Spanish message for a failed write.
    static QString messageFor(std::exception_ptr error);
    // Logs the failure and announces its message, once: the same failure reported again on its
    // way up (by the repository, then by the form that asked) is not announced twice.
    void report(std::exception_ptr error);

signals:
    void failed(const QString& message);

private:
    std::deque<std::exception_ptr> recent_;
};

}  // namespace plenora
