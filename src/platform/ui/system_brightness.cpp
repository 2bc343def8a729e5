#include "platform/ui/system_brightness.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSettings>
#include <QTimer>

#if defined(PLENORA_HAVE_DBUS)
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#endif

namespace plenora::platform::ui {

namespace {
#if defined(PLENORA_HAVE_DBUS)
constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kPortalInterface = "org.freedesktop.portal.Settings";
#endif
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColorScheme = "color-scheme";

// Portal replies nest the value in one or two variants.
QVariant unwrap(QVariant v)
{
#if defined(PLENORA_HAVE_DBUS)
    for (int i = 0; i < 3; ++i) {
        if (v.canConvert<QDBusVariant>() && v.metaType() == QMetaType::fromType<QDBusVariant>()) {
            v = v.value<QDBusVariant>().variant();
        } else if (v.metaType() == QMetaType::fromType<QDBusArgument>()) {
            QDBusVariant inner;
            v.value<QDBusArgument>() >> inner;
            v = inner.variant();
        } else {
            break;
        }
    }
#endif
    return v;
}
}  // namespace

SystemBrightness& SystemBrightness::instance()
{
    static SystemBrightness* self = new SystemBrightness(QCoreApplication::instance());
    return *self;
}

SystemBrightness::SystemBrightness(QObject* parent) : QObject(parent)
{
    system_ = readSystem();
#if defined(Q_OS_WIN)
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
    }
#endif
#if defined(PLENORA_HAVE_DBUS) && !defined(Q_OS_WIN)
    QDBusConnection::sessionBus().connect(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                                          QString::fromLatin1(kPortalInterface), QStringLiteral("SettingChanged"),
                                          this, SLOT(onPortalSettingChanged(QString, QString, QVariant)));
#endif
}

Brightness SystemBrightness::fromPortalValue(const QVariant& value)
{
    bool ok = false;
    const uint v = unwrap(value).toUInt(&ok);
    return ok && v == 1 ? Brightness::dark : Brightness::light;
}

Brightness SystemBrightness::fromAppsUseLightTheme(const QVariant& value)
{
    bool ok = false;
    const int v = value.toInt(&ok);
    return ok && v == 0 ? Brightness::dark : Brightness::light;
}

Brightness SystemBrightness::readSystem()
{
#if defined(Q_OS_WIN)
    QSettings personalize(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    return fromAppsUseLightTheme(personalize.value(QStringLiteral("AppsUseLightTheme"), 1));
#elif defined(PLENORA_HAVE_DBUS)
    if (!QDBusConnection::sessionBus().isConnected()) {
        return Brightness::light;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                                                       QString::fromLatin1(kPortalInterface), QStringLiteral("Read"));
    call << QString::fromLatin1(kAppearance) << QString::fromLatin1(kColorScheme);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return Brightness::light;
    }
    return fromPortalValue(reply.arguments().constFirst());
#else
    return Brightness::light;
#endif
}

void SystemBrightness::onPortalSettingChanged(const QString& ns, const QString& key, const QVariant& value)
{
    if (ns == QLatin1String(kAppearance) && key == QLatin1String(kColorScheme)) {
        setSystem(fromPortalValue(value));
    }
}

void SystemBrightness::refresh()
{
    setSystem(readSystem());
}

void SystemBrightness::setSystem(Brightness b)
{
    const Brightness before = brightness();
    system_ = b;
    if (brightness() != before) {
        emit changed(brightness());
    }
}

void SystemBrightness::setOverride(std::optional<Brightness> b)
{
    const Brightness before = brightness();
    override_ = b;
    if (brightness() != before) {
        emit changed(brightness());
    }
}

bool SystemBrightness::eventFilter(QObject* watched, QEvent* event)
{
#if defined(Q_OS_WIN)
    // Windows announces a change of the colour setting as a theme change, which reaches every
    // window; read the setting once per announcement.
    Q_UNUSED(watched);
    if (event->type() == QEvent::ThemeChange && !refreshPending_) {
        refreshPending_ = true;
        QTimer::singleShot(0, this, [this] {
            refreshPending_ = false;
            refresh();
        });
    }
#else
    Q_UNUSED(watched);
    Q_UNUSED(event);
#endif
    return false;
}

}  // namespace plenora::platform::ui
