#include "features/canvas/canvas_page_store.h"

#include "data/app_database.h"
#include "data/database_provider.h"
#include "features/auth/auth_notifier.h"
#include "platform/system/clock.h"
#include "platform/system/uuid.h"

#include <QPointer>

namespace plenora {

namespace {

// The reflection page keeps its answers in canvas_pages too; it is no drawing.
bool isReflection(const QString& pageType) { return pageType == QStringLiteral("onboarding"); }

// A row the editor may read and write: a drawing of this user.
bool isDrawingOf(const CanvasPage& row, const QString& userId)
{
    return row.userId() == userId && !isReflection(row.pageType());
}

}  // namespace

CanvasPageStore::CanvasPageStore(platform::ProviderContainer& container, QString pageType,
                                 std::optional<QString> pageId, QObject* parent)
    : QObject(parent), container_(container), pageType_(std::move(pageType)), pageId_(std::move(pageId))
{
}

QString CanvasPageStore::saveId()
{
    if (!saveId_) {
        saveId_ = pageId_ ? *pageId_ : platform::uuidV4();
    }
    return *saveId_;
}

QCoro::Task<CanvasPageRead> CanvasPageStore::read()
{
    CanvasPageRead out;
    if (!pageId_) {
        out.newPage = true;
        co_return out;
    }
    QPointer<CanvasPageStore> self(this);
    std::optional<CanvasPage> row;
    try {
        AppDatabase* db = container_.read(databaseProvider);
        const QString userId = container_.read(currentUserIdProvider);
        const CanvasPagesTable& t = db->canvasPages();
        auto q = db->select(t);
        q.where(t.id().equals(*pageId_));
        row = co_await q.getSingleOrNull();
        if (row && !isDrawingOf(*row, userId)) {
            // Not a drawing of this user: a blank new page under its own id.
            row.reset();
            out.newPage = true;
            if (self) {
                saveId_ = platform::uuidV4();
            }
        }
    } catch (const std::exception&) {
        row.reset();  // an unreadable page opens blank
    }
    if (row && row->content()) {
        const CanvasReadResult read = readCanvasContent(*row->content());
        if (read.isObject) {
            out.drawing = CanvasPageDraft{row->title(), read.content};
        }
    }
    co_return out;
}

QCoro::Task<bool> CanvasPageStore::write(std::function<CanvasPageDraft()> draft)
{
    if (saving_ || isReflection(pageType_)) {
        co_return false;
    }
    QPointer<CanvasPageStore> self(this);
    saving_ = true;
    try {
        AppDatabase* db = container_.read(databaseProvider);
        const QString userId = container_.read(currentUserIdProvider);
        QString id = saveId();
        // The row may have been taken since the page opened: never write over a row that is
        // not this user's drawing.
        const CanvasPagesTable& t = db->canvasPages();
        auto q = db->select(t);
        q.where(t.id().equals(id));
        const std::optional<CanvasPage> existing = co_await q.getSingleOrNull();
        if (existing && !isDrawingOf(*existing, userId)) {
            id = platform::uuidV4();
            if (self) {
                saveId_ = id;
            }
        }
        if (!self) {
            co_return false;
        }
        const CanvasPageDraft page = draft();
        CanvasPagesCompanion c;
        c.id = id;
        c.userId = userId;
        c.updatedAt = platform::Clock::now();
        c.syncStatus = QStringLiteral("pending");
        c.title = page.title;
        c.content = std::optional<QString>(encodeCanvasContent(page.content));
        c.pageType = pageType_;
        // sort_order stays absent: 0 for a new row, untouched for a stored one.
        co_await db->upsert(db->canvasPages(), c);
    } catch (...) {
        if (self) {
            saving_ = false;
        }
        throw;
    }
    if (self) {
        saving_ = false;
    }
    co_return true;
}

}  // namespace plenora
