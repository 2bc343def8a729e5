/*
 * Holds notices in arrival order in one process-wide instance. post appends a notice and emits
 * posted; the take methods remove the notices whose Place passes a filter, through takeWhere, and
 * leave the rest queued in their order.
 */
#include "core/notices/app_notices.h"

#include "platform/system/debug_log.h"

#include <algorithm>

namespace plenora {

AppNotices& AppNotices::instance()
{
    static AppNotices* notices = new AppNotices;  // lives as long as the process
    return *notices;
}

void AppNotices::post(const QString& text, Place place)
{
    // Duplicates are checked only against notices still pending, so the same text can be posted
    // again once it has been taken.
    const bool waiting =
        std::any_of(pending_.begin(), pending_.end(), [&text](const Notice& n) { return n.text == text; });
    if (text.isEmpty() || waiting) {
        return;
    }
    platform::debugLog(QStringLiteral("Aviso: ") + text);
    pending_.push_back(Notice{text, place});
    emit posted();
}

QStringList AppNotices::takeWhere(bool (*wanted)(Place))
{
    QStringList out;
    std::vector<Notice> kept;
    // A single pass moves the matching texts out and keeps the rest, so both keep their relative
    // order.
    for (Notice& n : pending_) {
        if (wanted(n.place)) {
            out.append(std::move(n.text));
        } else {
            kept.push_back(std::move(n));
        }
    }
    pending_ = std::move(kept);
    return out;
}

QStringList AppNotices::takeForSignInPage()
{
    return takeWhere([](Place p) { return p == Place::landingPage; });
}

QStringList AppNotices::takeForSnackBars(bool onSignInPage)
{
    if (onSignInPage) {
        return takeWhere([](Place p) { return p == Place::snackBar; });
    }
    // Off the sign-in page every notice goes to a snack bar, landingPage ones included.
    return takeWhere([](Place) { return true; });
}

}  // namespace plenora
