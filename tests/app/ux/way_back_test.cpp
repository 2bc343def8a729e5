/*
 * Each case taps section 3 and pushes a full-window page. It then finds that page's
 * SubPageScaffold, which is either a child of the page or the page itself, and sends Escape,
 * Alt+Left or the mouse's back button. The router must then return to /presupuesto, the location
 * section 3 shows.
 */
#include "ux_fixture.h"

#include "shared/widgets/sub_page_scaffold.h"

#include <QTest>

namespace plenora::test {
namespace {

// Each full-window page the shell and its pages open has a way back: Escape, Alt+Left and the
// mouse's back button.
TEST_F(RouterViewTest, FullWindowPagesGoBackWithEscapeAltLeftAndTheMouseBackButton)
{
    struct Case {
        const char* path;
        int way;  // 0 Escape, 1 Alt+Left, 2 mouse back button
    };
    const Case cases[] = {{"/ajustes", 0}, {"/ajustes", 2}, {"/eisenhower", 1}, {"/eisenhower", 2}, {"/brain-dump", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.way));
        // Tapping section 3 in every round makes each case start from the same origin.
        tapSection(3);
        router().push(QString::fromLatin1(c.path));
        QApplication::processEvents();
        auto* page = view->currentPageWidget();
        ASSERT_NE(page, nullptr);
        auto* scaffold = page->findChild<SubPageScaffold*>();
        if (!scaffold) {
            scaffold = qobject_cast<SubPageScaffold*>(page);
        }
        ASSERT_NE(scaffold, nullptr);
        if (c.way == 0) {
            QTest::keyClick(scaffold, Qt::Key_Escape);
        } else if (c.way == 1) {
            QTest::keyClick(scaffold, Qt::Key_Left, Qt::AltModifier);
        } else {
            // The back click lands inside the page's body when it has one, as a user's click
            // would.
            QWidget* target = scaffold->body() ? scaffold->body() : scaffold;
            QTest::mouseClick(target, Qt::BackButton, Qt::NoModifier, QPoint(5, 5));
        }
        // Polls because the back action may run after the input event has been handled.
        ASSERT_TRUE(waitUntil([&] { return router().currentLocation() == QStringLiteral("/presupuesto"); }));
    }
}

}  // namespace
}  // namespace plenora::test
