/*
 * Loads and saves the user's single onboarding reflection, kept as JSON content of a canvas page
 * with page type "onboarding". `load` finds that page and decodes it, falling back to the default
 * reflection when there is no page or the content can't be read. `save` runs on a per-user lane.
 * `store` then upserts the page in one job, reusing the stored page's id, and queues an insert
 * entry carrying only the id and page type.
 */
#include "data/repositories/onboarding_repository.h"

#include "data/current_user.h"
#include "data/database_provider.h"
#include "data/repositories/repository_support.h"
#include "data/sync/sync_outbox.h"
#include "platform/system/bounded_json.h"
#include "platform/system/clock.h"
#include "platform/system/uuid.h"

namespace plenora {

using platform::OrderedJson;

namespace {
const QString kPageType = QStringLiteral("onboarding");
const QString kTitle = QStringLiteral("Comienza por ti");

// The reflection of a page's content; the default one for content that cannot be read.
OnboardingReflection reflectionOf(const std::optional<QString>& content)
{
    // No content, or empty content, gives the default reflection.
    if (!content || content->isEmpty()) {
        return OnboardingReflection();
    }
    const OrderedJson decoded = platform::parseJson(content->toStdString());
    // Text that fails to parse, or parses to a non-object, also gives the default.
    if (decoded.is_discarded() || !decoded.is_object()) {
        return OnboardingReflection();
    }
    // An error `fromJson` raises as a `std::exception`, such as a non-string focus, ends in the
    // default as well.
    try {
        return OnboardingReflection::fromJson(decoded);
    } catch (const std::exception&) {
        return OnboardingReflection();
    }
}
}  // namespace

OnboardingRepository::OnboardingRepository(AppDatabase& db, QString userId, SyncOutbox& sync,
                                           std::shared_ptr<WriteLanes> lanes)
    : db_(&db), userId_(std::move(userId)), sync_(&sync), lanes_(std::move(lanes))
{
}

QCoro::Task<std::optional<CanvasPage>> OnboardingRepository::findPage()
{
    AppDatabase& db = requireDatabase(db_);
    const CanvasPagesTable& t = db.canvasPages();
    auto q = db.select(t);
    q.where(t.userId().equals(userId_) && t.pageType().equals(kPageType));
    co_return co_await q.getSingleOrNull();
}

QCoro::Task<OnboardingReflection> OnboardingRepository::load()
{
    const auto self = keepAlive(*this);
    const std::optional<CanvasPage> page = co_await findPage();
    if (!page) {
        // A user with no onboarding page gets the same default as one whose content is unreadable.
        co_return OnboardingReflection();
    }
    co_return reflectionOf(page->content());
}

QCoro::Task<void> OnboardingRepository::save(OnboardingReflection reflection)
{
    // One key per user, so saves run in call order and each one reads what the previous one wrote.
    const QString key = laneKey({QStringLiteral("canvas_pages/onboarding"), userId_});
    return lanes_->run<void>(key, [self = keepAlive(*this), reflection]() { return self->store(reflection); });
}

QCoro::Task<void> OnboardingRepository::store(OnboardingReflection reflection)
{
    AppDatabase& db = requireDatabase(db_);
    const CanvasPagesTable& t = db.canvasPages();
    auto page = db.select(t);
    page.where(t.userId().equals(userId_) && t.pageType().equals(kPageType));
    CanvasPagesCompanion c;
    c.id = platform::uuidV4();  // the page's own id when it is stored already
    c.userId = userId_;
    c.updatedAt = platform::Clock::now();
    c.syncStatus = QStringLiteral("pending");
    c.title = kTitle;
    // The whole reflection is stored as the JSON text of `toJson`.
    c.content = std::optional<QString>(jsonText(reflection.toJson()));
    c.pageType = kPageType;
    // sort_order stays absent: 0 on the first save, untouched afterwards.
    const QueuedForRow queued =
        queuedForRow(*sync_, userId_, QStringLiteral("canvas_pages"), QStringLiteral("insert"), [](const QString& id) {
            OrderedJson payload = OrderedJson::object();
            payload["id"] = jsonString(id);
            payload["page_type"] = jsonString(kPageType);
            return payload;
        });
    // The page as stored and the save over it: read and written in one job and one transaction.
    co_await writeQueuedAfterReading(
        &db, sync_,
        [page, &t, c, queued](platform::sql::Connection& connection) mutable {
            // Reusing the stored id makes the upsert overwrite the existing page instead of adding
            // a second onboarding page. The read happens inside the job.
            if (const std::optional<CanvasPage> found = page.readSingleOn(connection)) {
                c.id = found->id();
            }
            // `c.id` is always set: either the fresh id or the stored one.
            const QString id = c.id.value();
            return withQueued({AppDatabase::upsertStatement(t, c)}, queued.forRow(id));
        },
        QStringLiteral("canvas_pages"));
}

const platform::Provider<std::shared_ptr<OnboardingRepository>> onboardingRepositoryProvider{
    "onboardingRepositoryProvider", [](platform::Ref& ref) {
        AppDatabase* db = ref.watch(databaseProvider);
        const QString userId = ref.watch(currentUserIdProvider);
        return std::make_shared<OnboardingRepository>(*db, userId, syncOutbox(ref), ref.read(writeLanesProvider));
    }};

AsyncValue<OnboardingReflection> OnboardingReflectionLoader::build(platform::Ref& ref)
{
    // Loads the reflection through `OnboardingRepository::load` via `startLoad`, and loads again
    // when the repository provider changes.
    return startLoad(ref.watch(onboardingRepositoryProvider), &OnboardingRepository::load);
}

const platform::NotifierProvider<OnboardingReflectionLoader> onboardingReflectionProvider{"onboardingReflectionProvider"};

}  // namespace plenora
