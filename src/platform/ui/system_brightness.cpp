#include "platform/ui/system_brightness.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSettings>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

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

#if defined(PLENORA_HAVE_DBUS)
// How long a read of the setting may take before the program goes on without it.
constexpr int kReadBoundMs = 1000;

QDBusConnection busOf(const QString& name)
{
    return name.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(name);
}

#if !defined(Q_OS_WIN)
// The portal's answer to a read of the colour scheme on bus (none when there is no bus).
QDBusMessage readColourScheme(const QDBusConnection& bus)
{
    if (!bus.isConnected()) {
        return {};
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                                                       QString::fromLatin1(kPortalInterface), QStringLiteral("Read"));
    call << QString::fromLatin1(kAppearance) << QString::fromLatin1(kColorScheme);
    return bus.call(call, QDBus::Block, kReadBoundMs);
}

// The session bus's first read of the setting, made on the connecting thread and taken once by
// the first read on the UI thread.
struct EarlyRead {
    std::mutex mutex;
    std::condition_variable done;
    bool started = false;
    bool finished = false;
    bool taken = false;
    QDBusMessage reply;
};

// Never freed: the connecting thread may still touch it while the program's statics go.
EarlyRead& earlyRead()
{
    static auto* early = new EarlyRead;
    return *early;
}

// How long the end of the program waits for the connecting thread: the bus library's state is
// torn down with the program's, and a thread still inside it then crashes the program on its
// way out (a start that ends at once, such as a second one on the same data).
constexpr int kEndWaitMs = 2 * kReadBoundMs;

void waitForEarlyRead()
{
    EarlyRead& early = earlyRead();
    std::unique_lock lock(early.mutex);
    if (early.started) {
        early.done.wait_for(lock, std::chrono::milliseconds(kEndWaitMs), [&early] { return early.finished; });
    }
}

// The early read's answer, waited for up to the bound a read has; none when no early read was
// started or it was taken already.
std::optional<QDBusMessage> takeEarlyRead()
{
    EarlyRead& early = earlyRead();
    std::unique_lock lock(early.mutex);
    if (!early.started || early.taken) {
        return std::nullopt;
    }
    early.taken = true;
    if (!early.done.wait_for(lock, std::chrono::milliseconds(kReadBoundMs), [&early] { return early.finished; })) {
        return QDBusMessage();
    }
    return early.reply;
}
#endif

// Receives the portal's "SettingChanged" signal as a whole message, whatever the value's
// D-Bus type, and hands namespace, key and value on.
class PortalListener : public QObject {
    Q_OBJECT
public:
    PortalListener(QDBusConnection bus, std::function<void(QString, QString, QVariant)> onChange, QObject* parent)
        : QObject(parent), onChange_(std::move(onChange))
    {
        bus.connect(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                    QString::fromLatin1(kPortalInterface), QStringLiteral("SettingChanged"), this,
                    SLOT(onMessage(QDBusMessage)));
    }

public slots:
    void onMessage(const QDBusMessage& message)
    {
        const QList<QVariant> args = message.arguments();
        if (args.size() >= 3) {
            onChange_(args.at(0).toString(), args.at(1).toString(), args.at(2));
        }
    }

private:
    std::function<void(QString, QString, QVariant)> onChange_;
};
#endif
}  // namespace

void SystemBrightness::connectInBackground()
{
#if defined(PLENORA_HAVE_DBUS) && !defined(Q_OS_WIN)
    static bool started = false;
    if (!started) {
        started = true;
        // The bus library keeps the connection; the first caller makes it, a second one waits.
        {
            const std::lock_guard lock(earlyRead().mutex);
            earlyRead().started = true;
        }
        // The application is let go of (or its loop ends) before the program's statics go.
        qAddPostRoutine(&waitForEarlyRead);
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, &waitForEarlyRead);
        }
        std::thread([] {
            const QDBusMessage reply = readColourScheme(QDBusConnection::sessionBus());
            EarlyRead& early = earlyRead();
            {
                const std::lock_guard lock(early.mutex);
                early.reply = reply;
                early.finished = true;
            }
            early.done.notify_all();
        }).detach();
    }
#endif
}

SystemBrightness& SystemBrightness::instance()
{
    static SystemBrightness* self = new SystemBrightness(QString(), QCoreApplication::instance());
    return *self;
}

std::unique_ptr<SystemBrightness> SystemBrightness::onBus(const QString& address)
{
#if defined(PLENORA_HAVE_DBUS)
    static int count = 0;
    const QString name = QStringLiteral("plenoraBrightness%1").arg(++count);
    if (!QDBusConnection::connectToBus(address, name).isConnected()) {
        QDBusConnection::disconnectFromBus(name);
        return nullptr;
    }
    return std::unique_ptr<SystemBrightness>(new SystemBrightness(name, nullptr));
#else
    Q_UNUSED(address);
    return nullptr;
#endif
}

SystemBrightness::SystemBrightness(const QString& busName, QObject* parent) : QObject(parent), busName_(busName)
{
    system_ = readSystem();
#if defined(Q_OS_WIN)
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
    }
#endif
#if defined(PLENORA_HAVE_DBUS) && !defined(Q_OS_WIN)
    new PortalListener(
        busOf(busName_),
        [this](const QString& ns, const QString& key, const QVariant& value) { onPortalSettingChanged(ns, key, value); },
        this);
#endif
}

SystemBrightness::~SystemBrightness()
{
#if defined(PLENORA_HAVE_DBUS)
    if (!busName_.isEmpty()) {
        QDBusConnection::disconnectFromBus(busName_);
    }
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
    std::optional<QDBusMessage> early = busName_.isEmpty() ? takeEarlyRead() : std::nullopt;
    const QDBusMessage reply = early ? *early : readColourScheme(busOf(busName_));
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

#if defined(PLENORA_HAVE_DBUS)
#include "system_brightness.moc"
#endif
