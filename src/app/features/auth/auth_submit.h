#pragma once

#include "platform/ui/single_flight.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace plenora {

// One account operation at a time for a sign-in page (its main button, Enter in its fields):
// while it runs a further submit is ignored and runningChanged tells the page to show its
// spinner; its answer (a failure text, or none when it succeeded) reaches done once it has
// ended, when the page still stands.
class AuthSubmit : public platform::ui::SingleFlight {
    Q_OBJECT
public:
    using Operation = std::function<QCoro::Task<std::optional<QString>>()>;
    using Done = std::function<void(const std::optional<QString>& answer)>;

    explicit AuthSubmit(QWidget* page);

    // Starts the operation unless one runs; false when it was ignored.
    bool start(Operation operation, Done done);

private:
    static QCoro::Task<void> ask(QPointer<AuthSubmit> self, Operation operation);

    Done done_;
    std::optional<QString> answer_;
};

class AuthPrimaryButton;
class ThemedLabel;

// The request form of a sign-in page: the form with the red error text of the last failure and
// its main button, and the view that takes the form's place once the request has succeeded. One
// request runs at a time; while it runs the button shows its spinner.
class AuthRequestForm : public AuthSubmit {
    Q_OBJECT
public:
    AuthRequestForm(QWidget* page, QWidget* form, QWidget* errorBox, ThemedLabel* errorLabel, AuthPrimaryButton* button,
                    QWidget* successView);

    bool hasSucceeded() const { return succeeded_; }
    std::optional<QString> error() const { return error_; }

    // Sends the request unless one runs or one has succeeded.
    void send(Operation operation);

private:
    void refresh();

    QWidget* form_;
    QWidget* errorBox_;
    ThemedLabel* errorLabel_;
    AuthPrimaryButton* button_;
    QWidget* successView_;
    std::optional<QString> error_;
    bool succeeded_ = false;
};

}  // namespace plenora
