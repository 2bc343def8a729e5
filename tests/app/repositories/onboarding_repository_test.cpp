/*
 * Tests OnboardingRepository, which keeps a user's onboarding reflection, a focus and a list of
 * answers, as JSON content in a canvas page of type onboarding. load() turns stored content into a
 * reflection and falls back to the default focus and four empty answers when the content does not
 * fit. save() creates or rewrites the one page and queues only its id and type. Further tests
 * cover overlapping saves, the failure when two such pages exist, and when
 * onboardingReflectionProvider loads again. Pages are seeded directly into the table, so only the
 * repository's writes reach the queue.
 */
#include "data/repositories/onboarding_repository.h"

#include "platform/system/uuid.h"
#include "repository_fixture.h"

namespace plenora::test {
namespace {

class OnboardingRepositoryTest : public RepositoryTest {
protected:
    // Taken from the container, so the repository acts for the container's current user.
    OnboardingRepository& repo() { return *container->read(onboardingRepositoryProvider); }

    // Ordered by id, but saved pages get random UUIDs, so the tests find the saved page by ruling
    // out "a-note" rather than by its position.
    std::vector<CanvasPage> pagesOf(const QString& user)
    {
        const auto& t = db().canvasPages();
        auto q = db().select(t);
        q.where(t.userId().equals(user)).orderBy({t.id().asc()});
        return await(q.get());
    }

    // Content may be null to test loading a page without content; pageType defaults to onboarding.
    void putPage(const QString& id, const QString& user, std::optional<QString> content,
                 const QString& type = QStringLiteral("onboarding"))
    {
        await(db().insert(db().canvasPages(), CanvasPagesCompanion::insert(id, user, frozenNow(), "pending",
                                                                           QStringLiteral("Mi página"),
                                                                           {.content = content, .pageType = type})));
    }
};

TEST_F(OnboardingRepositoryTest, LoadGivesTheStoredReflectionOrTheDefaultOne)
{
    struct Case {
        const char* name;
        bool page;
        std::optional<QString> content;
        QString focus;
        QStringList answers;
    };
    const QStringList fourEmpty{"", "", "", ""};
    // From these cases: a string focus is used; a null or missing focus gives the default but
    // keeps the answers, each turned to text (2 becomes "2", null becomes "null"); a focus of
    // another type, such as 3, discards the answers too.
    const Case cases[] = {
        {"no page", false, std::nullopt, "Intención", fourEmpty},
        {"NULL content", true, std::nullopt, "Intención", fourEmpty},
        {"empty content", true, "", "Intención", fourEmpty},
        {"not JSON", true, "querido diario", "Intención", fourEmpty},
        {"JSON array", true, R"(["Calma"])", "Intención", fourEmpty},
        {"JSON text", true, R"("Calma")", "Intención", fourEmpty},
        {"drawing content", true, R"({"strokes":[],"stickers":[],"backgroundColor":4294967295})", "Intención", fourEmpty},
        {"two answers", true, R"({"focus":"Calma","answers":["a","b"]})", "Calma", {"a", "b"}},
        {"null focus, mixed answers", true, R"({"focus":null,"answers":["x",2,true,null]})", "Intención",
         {"x", "2", "true", "null"}},
        {"answers not a list", true, R"({"focus":"Gratitud","answers":"no"})", "Gratitud", fourEmpty},
        {"no focus", true, R"({"answers":["solo"]})", "Intención", {"solo"}},
        {"number focus", true, R"({"focus":3,"answers":["a","b"]})", "Intención", fourEmpty},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own user so its page is the only one found, and it builds the
        // repository for that user directly instead of through the container.
        const QString user = QStringLiteral("user-%1").arg(++n);
        if (c.page) {
            putPage(QStringLiteral("page-%1").arg(n), user, c.content);
        }
        const auto repository = std::make_shared<OnboardingRepository>(db(), user, sync());
        const OnboardingReflection r = await(repository->load());
        EXPECT_EQ(r.focus(), c.focus) << c.name;
        EXPECT_EQ(r.answers(), c.answers) << c.name;
    }
}

TEST_F(OnboardingRepositoryTest, SavingKeepsOnePageOfTheUserAndQueuesItsIdOnly)
{
    // Another user's onboarding page and the guest's note page must come through the save
    // unchanged, and neither is taken as the reflection page.
    putPage(QStringLiteral("theirs"), QStringLiteral("ana"), QStringLiteral(R"({"focus":"Ajeno"})"));
    putPage(QStringLiteral("a-note"), kGuest, QStringLiteral("nota"), QStringLiteral("note"));

    // The embedded quotes check that the answers are written as escaped JSON strings.
    await(repo().save(OnboardingReflection(QStringLiteral("Calma"), {"uno", "dos \"citado\""})));
    std::vector<CanvasPage> pages = pagesOf(kGuest);
    ASSERT_EQ(pages.size(), 2u);
    const bool noteFirst = pages[0].id() == "a-note";
    const CanvasPage page = noteFirst ? pages[1] : pages[0];
    EXPECT_TRUE(platform::isUuidV4(page.id()));
    EXPECT_EQ(page.title(), "Comienza por ti");
    EXPECT_EQ(page.content(), std::optional<QString>(QStringLiteral(R"({"focus":"Calma","answers":["uno","dos \"citado\""]})")));
    EXPECT_EQ(page.pageType(), "onboarding");
    // A new page starts at sortOrder 0.
    EXPECT_EQ(page.sortOrder(), 0);
    EXPECT_EQ(page.syncStatus(), "pending");
    EXPECT_EQ(page.updatedAt(), frozenNow());

    // The canvas editor may have renamed the page and moved it; a save names it again and
    // leaves its place alone.
    const auto& t = db().canvasPages();
    // Written straight to the table, like an edit from another screen, so it leaves no queue
    // entry.
    await(db().update(t, CanvasPagesCompanion{.title = QStringLiteral("Otro"), .sortOrder = qint64(5)},
                      t.id().equals(page.id())));
    // An empty answer list is stored as an empty JSON array.
    await(repo().save(OnboardingReflection(QStringLiteral("Gratitud"), {})));
    pages = pagesOf(kGuest);
    ASSERT_EQ(pages.size(), 2u);
    const CanvasPage again = pages[0].id() == "a-note" ? pages[1] : pages[0];
    EXPECT_EQ(again.id(), page.id());
    EXPECT_EQ(again.title(), "Comienza por ti");
    EXPECT_EQ(again.sortOrder(), 5);
    EXPECT_EQ(again.content(), std::optional<QString>(QStringLiteral(R"({"focus":"Gratitud","answers":[]})")));

    // The queued payload names only the page and its type, never the reflection's content.
    const Queued entry{"canvas_pages", page.id(), "insert",
                       QStringLiteral(R"({"id":"%1","page_type":"onboarding"})").arg(page.id())};
    // The second save's entry, unsent, is folded into the first.
    EXPECT_EQ(queued(), (std::vector<Queued>{entry}));
    EXPECT_EQ(pagesOf(QStringLiteral("ana")).at(0).content(), std::optional<QString>(QStringLiteral(R"({"focus":"Ajeno"})")));
    EXPECT_EQ(pagesOf(kGuest).at(noteFirst ? 0 : 1).content(), std::optional<QString>(QStringLiteral("nota")));
}

TEST_F(OnboardingRepositoryTest, OverlappingFirstSavesLeaveOnePageWithTheLastReflection)
{
    // All ten saves are issued before any runs, so each one starts while no page exists yet.
    WorkerHold hold(db());
    std::vector<QCoro::Task<void>> saves;
    for (int i = 0; i < 10; ++i) {
        saves.push_back(repo().save(OnboardingReflection(QStringLiteral("Foco %1").arg(i), {"a"})));
    }
    hold.release();
    awaitAll(saves);
    ASSERT_EQ(pagesOf(kGuest).size(), 1u);
    // The saves apply in call order, so the tenth focus is the one kept.
    EXPECT_EQ(await(repo().load()), OnboardingReflection(QStringLiteral("Foco 9"), {"a"}));
    EXPECT_EQ(queued().size(), 1u);  // the ten saves' entries, unsent, folded into one
}

TEST_F(OnboardingRepositoryTest, TwoStoredPagesFailLoadAndSaveWithoutWriting)
{
    // Two onboarding pages for one user are treated as an error, not resolved by picking one.
    putPage(QStringLiteral("p1"), kGuest, std::nullopt);
    putPage(QStringLiteral("p2"), kGuest, std::nullopt);
    EXPECT_THROW(await(repo().load()), Failure);
    EXPECT_THROW(await(repo().save(OnboardingReflection())), Failure);
    // The failed save wrote nothing: both pages remain and the first still has no content.
    EXPECT_EQ(pagesOf(kGuest).size(), 2u);
    EXPECT_FALSE(pagesOf(kGuest)[0].content().has_value());
    EXPECT_TRUE(queued().empty());
}

TEST_F(OnboardingRepositoryTest, ReflectionProviderLoadsAgainWhenInvalidatedOrTheUserChanges)
{
    // Re-reads the provider's current value on each call.
    const auto current = [this] { return container->read(onboardingReflectionProvider); };
    ASSERT_TRUE(waitUntil([&] { return current().hasValue(); }));
    EXPECT_EQ(current().value(), OnboardingReflection());

    await(repo().save(OnboardingReflection(QStringLiteral("Calma"), {"hoy"})));
    // A save on its own does not refresh the provider's cached value.
    EXPECT_EQ(current().value(), OnboardingReflection()) << "kept until it is invalidated";
    container->invalidate(onboardingReflectionProvider);
    ASSERT_TRUE(waitUntil([&] { return current().hasValue(); }));
    EXPECT_EQ(current().value(), OnboardingReflection(QStringLiteral("Calma"), {"hoy"}));

    std::vector<AsyncValue<OnboardingReflection>> seen;
    QObject context;
    // Records every value the provider emits once the user changes.
    container->listen(onboardingReflectionProvider, &context, [&seen](const auto& v) { seen.push_back(v); });
    // ana has no page, so her reflection is the default one.
    signIn(QStringLiteral("ana"));
    // The new user's reflection replaces the one shown (through a loading state unless the
    // answer was already there).
    ASSERT_TRUE(waitUntil([&] { return !seen.empty() && seen.back().hasValue(); }));
    EXPECT_EQ(seen.back().value(), OnboardingReflection());
    // At most a loading state and then the value.
    EXPECT_LE(seen.size(), 2u);
}

}  // namespace
}  // namespace plenora::test
