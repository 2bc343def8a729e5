/*
 * Tests for the notes hub. They check which pages it lists: only the signed-in user's, at most
 * five, newest update first. They also check that one unreadable column does not hide a page, and
 * that each filter chip changes the templates offered and whether pages are watched. Finally they
 * check where taps on pages and templates navigate. putPage writes rows straight to the database
 * with an update time counted back from the frozen now.
 */
#include "features/notes/notes_screen.h"

#include "app/planner_views/planner_fixture.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/pastel_chip.h"
#include "shared/widgets/script_heading.h"

#include <QTest>

namespace plenora::test {
namespace {

class NotesTest : public PlannerTest {
protected:
    // The update time is frozenNow minus 60·minutesAgo seconds, so minutesAgo 10 sits 600 s
    // earlier. The content is left empty.
    void putPage(const QString& id, const QString& user, const QString& title, const QString& type, int minutesAgo)
    {
        await(db().upsert(db().canvasPages(),
                          CanvasPagesCompanion::insert(id, user, frozenNow().addSecs(-60 * minutesAgo), "pending", title,
                                                       {.content = std::optional<QString>(), .pageType = type})));
    }
    // Made 700 wide; returns once the page reports its first load of pages.
    NotesScreen* open()
    {
        auto* screen = openPage<NotesScreen>(700);
        EXPECT_TRUE(waitUntil([screen] { return screen->hasPages(); }));
        QCoreApplication::processEvents();
        return screen;
    }
    // Reads each tile's "label" property, in layout order.
    static QStringList labels(const QList<GlassCard*>& tiles)
    {
        QStringList out;
        for (GlassCard* t : tiles) {
            out << t->property("label").toString();
        }
        return out;
    }
};

TEST_F(NotesTest, AUserWithoutPagesSeesTheEmptyLineAndTheFourTemplates)
{
    // A page owned by another user, which must not count as this user's.
    putPage("x", "otra-persona", "Ajena", "lines", 1);
    NotesScreen* screen = open();
    EXPECT_EQ(screen->heading()->title(), "Notas");
    EXPECT_EQ(screen->heading()->subtitle(), "Plantillas líneas · puntos · vacío · canvas");
    EXPECT_TRUE(screen->pageCards().isEmpty());
    EXPECT_EQ(screen->sectionText(), NotesScreen::kNoPages);
    EXPECT_EQ(labels(screen->templateTiles()), (QStringList{"Líneas", "Puntos", "Vacío", "Canvas"}));
    // Three chips, with the first one selected at the start.
    ASSERT_EQ(screen->chips().size(), 3);
    EXPECT_TRUE(screen->chips()[0]->isSelected());
}

TEST_F(NotesTest, TheFiveNewestPagesOfTheUserShowAndAFreshSaveMovesAPageToTheTop)
{
    // Seven pages 0, 10, … 60 minutes old, so p0 is the newest and p0 to p4 are the five shown.
    for (int i = 0; i < 7; ++i) {
        putPage(QStringLiteral("p%1").arg(i), kGuest, QStringLiteral("Página %1").arg(i), "lines", 10 * i);
    }
    // A page from another user, newer than all of them, which would come first if the list were
    // not filtered by user.
    putPage("ajena", "otra-persona", "De otra persona", "canvas", 0);
    NotesScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->pageCards().size() == 5; }));
    EXPECT_EQ(screen->pageTitles(), (QStringList{"Página 0", "Página 1", "Página 2", "Página 3", "Página 4"}));
    // The first GlassCard found is not hidden.
    EXPECT_FALSE(screen->findChild<GlassCard*>()->isHidden());

    // The oldest page saved again comes first.
    await(db().update(db().canvasPages(), CanvasPagesCompanion{.updatedAt = frozenNow().addSecs(60)},
                      db().canvasPages().id().equals(QStringLiteral("p6"))));
    // p6's update time was moved 60 s past now, making it the newest. It moves to the top, the
    // list stays at five, and the other user's page still does not appear.
    ASSERT_TRUE(waitUntil([&] { return screen->pageTitles().value(0) == "Página 6"; }));
    EXPECT_EQ(screen->pageTitles().size(), 5);
    EXPECT_FALSE(screen->pageTitles().contains("De otra persona"));
}

TEST_F(NotesTest, TheListReadsOnlyWhatItShowsSoAPageWithAnUnreadableColumnStillShows)
{
    for (int i = 0; i < 3; ++i) {
        putPage(QStringLiteral("p%1").arg(i), kGuest, QStringLiteral("Página %1").arg(i), "lines", 10 * i);
    }
    // A column the hub does not show holds what cannot be read as its kind.
    await(db().customStatement(QStringLiteral("UPDATE canvas_pages SET sort_order = 'x', content = ? WHERE id = ?"),
                               {QString(200000, QLatin1Char('s')), QStringLiteral("p1")}, {QStringLiteral("canvas_pages")}));
    // p1 now holds text in sort_order and a 200,000-character content, yet it is still listed in
    // its place.
    NotesScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->pageCards().size() == 3; }));
    EXPECT_EQ(screen->pageTitles(), (QStringList{"Página 0", "Página 1", "Página 2"}));
}

TEST_F(NotesTest, EachFilterOffersItsTemplatesAndWatchesPagesOnlyOnRecent)
{
    NotesScreen* screen = open();
    struct Case {
        int chip;
        QStringList templates;
        QString text;
        bool watching;
    };
    // The cases run chip 1, then 2, then 0, so the last case also checks that returning to the
    // first filter shows the templates and watches pages again.
    const Case cases[] = {
        {1, {}, "Ir a Comienza por ti — reflexiones guardadas", false},
        {2, {"Canvas"}, "Plantillas para dibujar, colorear y stickers", false},
        {0, {"Líneas", "Puntos", "Vacío", "Canvas"}, NotesScreen::kNoPages, true},
    };
    for (const Case& c : cases) {
        QTest::mouseClick(screen->chips()[c.chip], Qt::LeftButton);
        EXPECT_EQ(int(screen->filter()), c.chip);
        for (int i = 0; i < 3; ++i) {
            // Only the clicked chip is selected.
            EXPECT_EQ(screen->chips()[i]->isSelected(), i == c.chip);
        }
        EXPECT_EQ(labels(screen->templateTiles()), c.templates) << c.chip;
        EXPECT_EQ(screen->sectionText(), c.text) << c.chip;
        EXPECT_EQ(screen->isWatchingPages(), c.watching) << c.chip;
    }
}

TEST_F(NotesTest, PagesOpenInTheEditorButTheReflectionOpensItsOwnPage)
{
    // The reflection page is newer, so it lists first.
    putPage("page-1", kGuest, "Diario", "lines", 5);
    putPage("refl", kGuest, "Comienza por ti", "onboarding", 1);
    platform::RouterModel& router = routerAt(QStringLiteral("/notas"));
    NotesScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->pageCards().size() == 2; }));
    EXPECT_EQ(screen->pageTitles(), (QStringList{"Comienza por ti", "Diario"}));

    // Card 1 is "Diario": a lines page opens the editor for its type with its id in the query.
    // canPop shows that the editor was pushed.
    QTest::mouseClick(screen->pageCards()[1], Qt::LeftButton);
    ASSERT_TRUE(locationBecomes(QStringLiteral("/canvas/lines?id=page-1")));
    ASSERT_TRUE(router.canPop());
    router.pop();

    // Template 3, "Canvas", opens an empty canvas of that type.
    QTest::mouseClick(screen->templateTiles()[3], Qt::LeftButton);
    ASSERT_TRUE(locationBecomes(QStringLiteral("/canvas/canvas")));
    router.pop();
    ASSERT_TRUE(locationBecomes(QStringLiteral("/notas")));

    QTest::mouseClick(screen->pageCards()[0], Qt::LeftButton);
    ASSERT_TRUE(locationBecomes(QStringLiteral("/comienza")));
    // An onboarding page always goes to /comienza whatever its id. Other types percent-encode the
    // id, turning a space into %20 and a slash into %2F.
    EXPECT_EQ(NotesScreen::pageLocation("onboarding", "refl"), "/comienza");
    EXPECT_EQ(NotesScreen::pageLocation("lines", "a b/c"), "/canvas/lines?id=a%20b%2Fc");
}

}  // namespace
}  // namespace plenora::test
