#pragma once

#include "features/canvas/canvas_models.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace plenora {

// What a page keeps of a drawing: its title and its content.
struct CanvasPageDraft {
    QString title;
    CanvasContent content;
};

// What opening a page read.
struct CanvasPageRead {
    // The page's stored drawing; none for a new page or a row that is missing, unreadable, not
    // this user's drawing, or holds no drawing.
    std::optional<CanvasPageDraft> drawing;
    // No id, or the id named a row that is not this user's drawing: a new page under an id of its own.
    bool newPage = false;
};

// A canvas page's row in canvas_pages, read and written straight (no sync queue entry). Pages
// belong to the current user: a row of another user, or the reflection page, opens as a new page
// and is never written.
class CanvasPageStore : public QObject {
    Q_OBJECT
public:
    CanvasPageStore(platform::ProviderContainer& container, QString pageType, std::optional<QString> pageId,
                    QObject* parent = nullptr);

    const QString& pageType() const { return pageType_; }
    const std::optional<QString>& pageId() const { return pageId_; }

    // Reads the page; an unreadable row reads as none.
    QCoro::Task<CanvasPageRead> read();
    // Writes what `draft` gives, asked for just before the write so that it is what the page
    // holds then. False when nothing was written (a write still running, or the reflection page);
    // a failure reaches the caller.
    QCoro::Task<bool> write(std::function<CanvasPageDraft()> draft);

    // The id the next write uses: the route's id, unless it names another user's row or the
    // reflection page; then (and for a new page) a new one, kept for later writes.
    QString saveId();

private:
    platform::ProviderContainer& container_;
    QString pageType_;
    std::optional<QString> pageId_;
    std::optional<QString> saveId_;
    bool saving_ = false;
};

}  // namespace plenora
