#include "platform/net/instance_lock.h"

#include "platform/net/network_stack.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QWidget>

#include <memory>
#include <thread>

namespace plenora::platform {

namespace {

struct Held {
    QString folder;
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<KnockChannel> channel;
};

Held& held()
{
    static Held h;
    return h;
}

// The lock file taken (or not) for one folder, with what went wrong.
struct Attempt {
    enum class Step { taken, heldElsewhere, unavailable };
    Step step = Step::unavailable;
    std::unique_ptr<QLockFile> lock;
};

Attempt attempt(const QString& folder)
{
    Attempt a;
    if (!QDir().mkpath(folder)) {
        return a;
    }
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("plenora.lock")));
    // A lock whose program is gone is taken over; a live one is never stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        a.step = Attempt::Step::taken;
        a.lock = std::move(lock);
    } else if (lock->error() == QLockFile::LockFailedError) {
        a.step = Attempt::Step::heldElsewhere;
    }
    return a;
}

// An attempt made on a thread of its own, for acquire to take up.
struct Pending {
    QString folder;
    Attempt result;
    std::thread thread;
    // Waits for the attempt to be made, if one is being made.
    void finish()
    {
        if (thread.joinable()) {
            thread.join();
        }
    }
    ~Pending() { finish(); }
};

Pending& pending()
{
    static Pending p;
    return p;
}

// The knock channel's name: the same for every start on one folder, unique to it.
QString channelName(const QString& folder)
{
    const QByteArray key = QDir(folder).absolutePath().toUtf8();
    return QStringLiteral("plenora-") +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
}

void showWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) {
            if (w->isMinimized()) {
                w->showNormal();
            }
            w->raise();
            w->activateWindow();
        }
    }
}

// The channel a later start knocks on. It needs the network stack, which the program loads once
// its first frame is on screen: a knock before that finds no channel, and the later start ends
// all the same (this program's window is not up yet to be brought forward).
void listen(const QString& folder)
{
    whenNetworkStackReady(QCoreApplication::instance(), [folder] {
        Held& h = held();
        if (h.lock && h.folder == folder && !h.channel) {
            h.channel = networkStack().openKnockChannel(channelName(folder), &showWindow);
        }
    });
}

void knock(const QString& folder)
{
    networkStack().knock(channelName(folder));
}

}  // namespace

InstanceLock::Outcome InstanceLock::acquire(const QString& folder)
{
    Held& h = held();
    if (h.lock && h.folder == folder) {
        return Outcome::acquired;
    }
    Pending& p = pending();
    p.finish();
    // The attempt begun for this folder, else one now (an attempt for another is let go of).
    Attempt a = !p.folder.isEmpty() && p.folder == folder ? std::move(p.result) : attempt(folder);
    p.folder.clear();
    p.result = Attempt{};
    if (a.step == Attempt::Step::heldElsewhere) {
        knock(folder);
        return Outcome::heldElsewhere;
    }
    if (a.step == Attempt::Step::unavailable) {
        return Outcome::unavailable;
    }
    h = Held{};
    h.folder = folder;
    h.lock = std::move(a.lock);
    if (QCoreApplication::instance()) {
        listen(folder);
    }
    return Outcome::acquired;
}

void InstanceLock::beginAcquiring(const QString& folder)
{
    Pending& p = pending();
    if (folder.isEmpty() || p.thread.joinable() || !p.folder.isEmpty() || held().lock) {
        return;
    }
    p.folder = folder;
    p.thread = std::thread([&p, folder] { p.result = attempt(folder); });
}

void InstanceLock::releaseForTesting()
{
    Pending& p = pending();
    p.finish();
    p.folder.clear();
    p.result = Attempt{};
    held() = Held{};
}

}  // namespace plenora::platform
