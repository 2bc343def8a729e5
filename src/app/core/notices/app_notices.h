#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace plenora {

// What the program has to tell the user once about something that happened out of their hands
// (preferences reset, a session ended, a cloud address refused, a session not kept, data opened
// for reading only), kept until the page the user lands on takes it: the sign-in page shows its
// notices in its card; anywhere else the root view shows them as snack bars.
class AppNotices : public QObject {
    Q_OBJECT

public:
    // Where a notice may be said: on the sign-in page when the user lands there, or only as a
    // snack bar (a notice that comes as the user leaves the sign-in page).
    enum class Place { landingPage, snackBar };

    static AppNotices& instance();

    // Keeps a notice (the same text only once while it waits) and announces it.
    void post(const QString& text, Place place = Place::landingPage);
    // The notices waiting that the sign-in page may show, oldest first; they wait no more.
    QStringList takeForSignInPage();
    // The notices waiting that go in snack bars: all of them, or (onSignInPage) those the
    // sign-in page leaves.
    QStringList takeForSnackBars(bool onSignInPage);
    bool hasPending() const { return !pending_.empty(); }

    // Tests: drops what waits.
    void resetForTesting() { pending_.clear(); }

signals:
    void posted();

private:
    QStringList takeWhere(bool (*wanted)(Place));

    struct Notice {
        QString text;
        Place place;
    };
    std::vector<Notice> pending_;
};

}  // namespace plenora
