#pragma once

#include "platform/ui/brightness.h"

#include <QObject>
#include <QVariant>

#include <memory>
#include <optional>

namespace plenora::platform::ui {

// The system's light or dark setting, and a signal when it changes.
// On Windows: the "AppsUseLightTheme" value under
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize (0 = dark),
// read again when the system announces a theme change. On Linux: the desktop portal's
// "color-scheme" setting (namespace "org.freedesktop.appearance"; 1 = prefers dark), followed
// through the portal's change signal. Without either the setting is light.
// Tests set an override, which wins over the system until cleared.
class SystemBrightness : public QObject {
    Q_OBJECT
public:
    static SystemBrightness& instance();
    // Starts connecting to the session bus on a thread of its own, and reading the portal's
    // colour scheme there, so that instance(), called later, finds the connection made (or,
    // where there is no bus, the bus library's attempt to start one over) and the setting read
    // instead of waiting for both on the UI thread; it waits for whatever is not done yet.
    static void connectInBackground();
    // One that follows the portal on the D-Bus bus at this address instead of the session bus
    // (none where the program is built without D-Bus).
    static std::unique_ptr<SystemBrightness> onBus(const QString& address);
    ~SystemBrightness() override;

    Brightness brightness() const { return override_.value_or(system_); }

    void setOverride(std::optional<Brightness> b);
    std::optional<Brightness> overrideValue() const { return override_; }

    // Reads the system setting again (also called on the system's change notice).
    void refresh();

    // The brightness a portal "color-scheme" value stands for (0 no preference, 1 dark, 2 light).
    static Brightness fromPortalValue(const QVariant& value);
    // The brightness an "AppsUseLightTheme" value stands for (0 dark, anything else light).
    static Brightness fromAppsUseLightTheme(const QVariant& value);

signals:
    void changed(plenora::platform::ui::Brightness brightness);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SystemBrightness(const QString& busAddress, QObject* parent);
    Brightness readSystem();
    void setSystem(Brightness b);
    // A portal setting changed (only the colour scheme counts).
    void onPortalSettingChanged(const QString& ns, const QString& key, const QVariant& value);

    QString busName_;  // the D-Bus connection followed (empty: the session bus)
    Brightness system_ = Brightness::light;
    std::optional<Brightness> override_;
    bool refreshPending_ = false;
};

}  // namespace plenora::platform::ui
