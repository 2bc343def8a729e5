// Every full-window page of the route table is reached by clicks from the shell (or, for the
// sign-in pages, from the login page) and has a way back to where it was opened from: its back
// arrow, Escape and Alt+Left (the last from inside a one-line field when the page has one).
#include "app/ux/ux_fixture.h"
#include "core/config/app_config.h"
#include "platform/ui/icon_button.h"
#include "support/await.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <map>

namespace plenora::test {
namespace {

// How a page is reached: the section tab to start from (-1: the login page) and the texts to
// click one after the other (a button's text or tooltip, or a label inside a card).
struct Way {
    int section;
    QStringList clicks;
    QString origin;  // where the page was opened from, and where its way back leads
};

const std::map<QString, Way>& ways()
{
    static const std::map<QString, Way> table{
        {"/login", {-1, {}, {}}},
        {"/registro", {-1, {"Crear cuenta con email"}, "/login"}},
        {"/recuperar", {-1, {"Iniciar con email", "¿Olvidaste tu contraseña?"}, "/login"}},
        {"/ajustes", {0, {"Ajustes"}, "/"}},
        {"/eisenhower", {0, {"Días", "Eisenhower"}, "/calendario/diario"}},
        {"/metas", {0, {"Metas"}, "/"}},
        {"/vision-board", {0, {"Vision Board"}, "/"}},
        {"/gastos-hormiga", {0, {"Días", "Hormiga"}, "/calendario/diario"}},
        {"/brain-dump", {0, {"Brain dump"}, "/"}},
        {"/comidas", {0, {"Comidas"}, "/"}},
        {"/estudio", {0, {"Estudio"}, "/"}},
        {"/juegos/memoria", {0, {"Juegos", "Secuencia de colores"}, "/juegos"}},
        {"/juegos/parejas", {0, {"Juegos", "Parejas"}, "/juegos"}},
        {"/juegos/orden", {0, {"Juegos", "Recuerda el orden"}, "/juegos"}},
        {"/juegos/palabra", {0, {"Juegos", "Palabra del día"}, "/juegos"}},
        {"/juegos/sudoku", {0, {"Juegos", "Lógica", "Sudoku 4×4"}, "/juegos"}},
        {"/juegos/sudoku9", {0, {"Juegos", "Lógica", "Sudoku 9×9"}, "/juegos"}},
        {"/juegos/sopa", {0, {"Juegos", "Lógica", "Sopa de letras"}, "/juegos"}},
        {"/juegos/anagrama", {0, {"Juegos", "Lógica", "Anagramas"}, "/juegos"}},
        {"/juegos/crucigrama", {0, {"Juegos", "Lógica", "Crucigrama mini"}, "/juegos"}},
        {"/juegos/reto", {0, {"Juegos", "Hábitos", "Reto de racha"}, "/juegos"}},
        {"/juegos/quiz", {0, {"Juegos", "Hábitos", "Quiz de metas"}, "/juegos"}},
        {"/canvas/:type", {0, {"Notas", "Puntos"}, "/notas"}},
    };
    return table;
}

class RouteAuditTest : public RouterViewTest {
protected:
    void SetUp() override
    {
        RouterViewTest::SetUp();
        // A cloud address (never reached here) so that the login page offers registration.
        AppConfig::applyRuntime({}, {}, QStringLiteral("http://127.0.0.1:9"), QStringLiteral("anon"), {});
        QApplication::setActiveWindow(window.get());
    }
    QString location() { return router().currentLocation(); }
    QWidget* page() const { return view->currentPageWidget(); }

    // The shown widget that says `text`: a button (its text or tooltip), a label (inside a card)
    // or a tab bar with such a tab; the current page first, then the shell's bar (settings).
    QWidget* findClickable(const QString& text) const
    {
        QWidget* root = page();
        if (!root) {
            return nullptr;
        }
        QList<QWidget*> pageWidgets = root->findChildren<QWidget*>();
        pageWidgets.prepend(root);
        QList<QWidget*> barWidgets;
        if (AppShell* s = shell(); s && s->isVisible()) {
            barWidgets = s->mainColumn()->bar()->findChildren<QWidget*>();
        }
        for (const QList<QWidget*>& all : {pageWidgets, barWidgets}) {
            for (QWidget* w : all) {
                auto* button = qobject_cast<QAbstractButton*>(w);
                if (button && w->isVisible() && (button->text() == text || button->toolTip() == text)) {
                    return w;
                }
            }
            for (QWidget* w : all) {
                auto* label = qobject_cast<QLabel*>(w);
                if (label && w->isVisible() && label->text() == text) {
                    return w;
                }
            }
            for (QWidget* w : all) {
                if (auto* tabs = qobject_cast<QTabBar*>(w); tabs && w->isVisible()) {
                    for (int i = 0; i < tabs->count(); ++i) {
                        if (tabs->tabText(i) == text) {
                            return tabs;
                        }
                    }
                }
            }
        }
        return nullptr;
    }

    // Clicks what says `text` as a user would: on the button, the tab or the card's label.
    ::testing::AssertionResult click(const QString& text)
    {
        // The page a click before led to may still be on its way in (on a busy machine).
        QWidget* w = nullptr;
        waitUntil([&] { return (w = findClickable(text)) != nullptr; });
        if (!w) {
            QStringList seen;
            for (auto* b : page()->findChildren<QAbstractButton*>()) {
                seen << b->text() + (b->isVisible() ? "" : " (hidden)");
            }
            return ::testing::AssertionFailure() << "nothing to click says \"" << text.toStdString() << "\" at "
                                                 << location().toStdString() << " in " << page()->metaObject()->className()
                                                 << ": " << seen.join(", ").toStdString();
        }
        const QString before = location();
        if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->tabText(i) == text) {
                    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
                }
            }
        } else {
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        }
        waitUntil([&] { return location() != before; }, std::chrono::milliseconds(300));
        QApplication::processEvents();
        return ::testing::AssertionSuccess();
    }

    // Opens the page by clicks; true when the router shows it.
    ::testing::AssertionResult open(const QString& pattern, const Way& way)
    {
        if (way.section >= 0) {
            tapSection(way.section);
            router().go(router().table().branchInitialLocation(way.section));
        } else {
            container->notifier(authProvider).setAuthState(AppAuthState::signedOut());
        }
        QApplication::processEvents();
        for (const QString& text : way.clicks) {
            if (auto r = click(text); !r) {
                return r;
            }
        }
        if (!waitUntil([&] { return platform::RouteTable::matchPattern(pattern, platform::Location::parse(location()).path).has_value(); })) {
            return ::testing::AssertionFailure() << "the clicks led to " << location().toStdString();
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(RouteAuditTest, EveryFullWindowPageIsReachedByClicksAndLeftByItsArrowEscapeAndAltLeft)
{
    const platform::RouteTable table = appRouteTable();
    for (const QString& pattern : table.pages()) {
        SCOPED_TRACE(pattern.toStdString());
        auto it = ways().find(pattern);
        ASSERT_NE(it, ways().end()) << "no click path to the page";
        const Way& way = it->second;
        if (way.origin.isEmpty()) {
            continue;  // the login page is where a signed-out window starts
        }
        for (int how = 0; how < 3; ++how) {
            SCOPED_TRACE(how == 0 ? "back arrow" : how == 1 ? "Escape" : "Alt+Left");
            if (way.section < 0) {
                container->notifier(authProvider).setAuthState(AppAuthState::signedOut());
                QApplication::processEvents();
            }
            ASSERT_TRUE(open(pattern, way));
            QWidget* shown = page();
            ASSERT_TRUE(shown);
            if (how == 0) {
                if (way.section < 0) {
                    // The sign-in pages lead back with their footer button.
                    const QString footer = pattern == QLatin1String("/registro") ? QStringLiteral("Ya tengo cuenta")
                                                                                  : QStringLiteral("Volver al login");
                    ASSERT_TRUE(click(footer));
                } else {
                    platform::ui::IconButton* arrow = nullptr;
                    for (auto* b : shown->findChildren<platform::ui::IconButton*>()) {
                        if (b->isVisible() && b->toolTip() == QStringLiteral("Volver")) {
                            arrow = b;
                            break;
                        }
                    }
                    ASSERT_TRUE(arrow) << "no back arrow";
                    QTest::mouseClick(arrow, Qt::LeftButton);
                }
            } else {
                QWidget* target = shown->window()->focusWidget();
                if (how == 2) {
                    // From inside a one-line field, when the page has one.
                    for (auto* field : shown->findChildren<QLineEdit*>()) {
                        if (field->isVisible() && field->isEnabled()) {
                            field->setFocus(Qt::MouseFocusReason);
                            target = field;
                            break;
                        }
                    }
                }
                if (!target || !shown->isAncestorOf(target)) {
                    target = shown;
                }
                if (how == 1) {
                    // Escape inside a text field first leaves the field; the next one goes back.
                    const bool inField = target->inherits("QLineEdit") || target->inherits("QTextEdit") ||
                                         target->inherits("QPlainTextEdit") || target->inherits("QAbstractSpinBox");
                    QTest::keyClick(target, Qt::Key_Escape);
                    if (inField && !waitUntil([&] { return location() == way.origin; }, std::chrono::milliseconds(200))) {
                        QWidget* now = shown->window()->focusWidget();
                        QTest::keyClick(now && shown->isAncestorOf(now) ? now : shown, Qt::Key_Escape);
                    }
                } else {
                    QTest::keyClick(target, Qt::Key_Left, Qt::AltModifier);
                }
            }
            EXPECT_TRUE(waitUntil([&] { return location() == way.origin; })) << "went to " << location().toStdString();
            if (way.section < 0) {
                container->notifier(authProvider).setAuthState(AppAuthState::guest());
                QApplication::processEvents();
            }
        }
    }
}

}  // namespace
}  // namespace plenora::test
