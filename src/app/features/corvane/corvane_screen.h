#pragma once

#include "platform/state/provider.h"

#include <QCoroTask>
#include <QObject>
#include <QPushButton>
#include <QUrl>
#include <QWidget>

namespace plenora {

class ScriptHeading;

namespace platform::ui {
class IconButton;
}

// What the Corvane tab does: it opens the configured Corvane address in the system browser.
class CorvaneScreenState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The configured address.
    static QUrl address();
    // Opens the address when it is https with a host and the launcher can open it; anything
    // else does nothing (one debug line). Ends when the launch has been handed over.
    QCoro::Task<void> openExternal();
    // The centred content: the note and the "Abrir <host>" button.
    QWidget* buildWebContent(QWidget* parent);

    int launchesRequested() const { return launches_; }

private:
    int launches_ = 0;
};

// The sixth tab: Corvane, the fiscal-management web site, offered to open in the browser.
class CorvaneScreen : public QWidget {
    Q_OBJECT

public:
    explicit CorvaneScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);

    CorvaneScreenState* state() const { return state_; }
    ScriptHeading* heading() const { return heading_; }
    platform::ui::IconButton* browserButton() const { return browser_; }
    QPushButton* openButton() const { return open_; }

private:
    CorvaneScreenState* state_;
    ScriptHeading* heading_;
    platform::ui::IconButton* browser_;
    QPushButton* open_ = nullptr;
};

}  // namespace plenora
