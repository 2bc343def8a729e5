// The back keys of the full-window page frame reach it from every field of the page: Alt+Left
// and the mouse's back button go back at once; Escape first closes an open pop-up, then leaves
// the field, then goes back.
#include "platform/router/navigator.h"
#include "shared/widgets/sub_page_scaffold.h"
#include "support/await.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace plenora;
using plenora::test::waitUntil;

namespace {

class CountingNavigator : public platform::Navigator {
public:
    int backs = 0;
    bool canPop() const override { return true; }
    void pop() override { ++backs; }
    void go(const QString&) override { ++backs; }
};

struct Page {
    CountingNavigator nav;
    QWidget root;
    QLineEdit* line = nullptr;
    QPlainTextEdit* text = nullptr;
    QSpinBox* spin = nullptr;
    SubPageScaffold* scaffold = nullptr;

    Page()
    {
        platform::Navigator::attach(&root, &nav);
        // The fields lie in a scroll column, as on the pages: the scroll area takes arrow keys
        // that its children leave alone.
        auto* body = new QScrollArea();
        body->setWidgetResizable(true);
        auto* content = new QWidget();
        auto* column = new QVBoxLayout(content);
        line = new QLineEdit(content);
        line->setCompleter(new QCompleter(QStringList{QStringLiteral("manzana"), QStringLiteral("mango")}, line));
        text = new QPlainTextEdit(content);
        spin = new QSpinBox(content);
        column->addWidget(line);
        column->addWidget(text);
        column->addWidget(spin);
        body->setWidget(content);
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        scaffold = new SubPageScaffold(QStringLiteral("Página"), body, QStringLiteral("/"), {}, &root);
        layout->addWidget(scaffold);
        root.resize(640, 480);
        root.show();
        QApplication::setActiveWindow(&root);
        QApplication::processEvents();
    }
    // Gives the back action its turn (it runs after the key has been handled).
    bool wentBack(int times) { return waitUntil([&] { return nav.backs == times; }) && nav.backs == times; }
};

TEST(PageFrameKeys, AltLeftAndTheMouseBackButtonGoBackFromInsideAnyField)
{
    Page page;
    struct Case {
        const char* name;
        QWidget* field;
        bool mouse;
    };
    const Case cases[] = {
        {"one-line field", page.line, false}, {"text area", page.text, false}, {"spin box", page.spin, false},
        {"one-line field, mouse", page.line, true}, {"text area, mouse", page.text->viewport(), true},
    };
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.field->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QWidget* target = c.mouse ? c.field : QApplication::focusWidget();
        ASSERT_TRUE(target);
        if (c.mouse) {
            QTest::mouseClick(target, Qt::BackButton, Qt::NoModifier, QPoint(4, 4));
        } else {
            QTest::keyClick(target, Qt::Key_Left, Qt::AltModifier);
        }
        EXPECT_TRUE(page.wentBack(++expected));
    }
    // Plain Left still moves the cursor and goes nowhere.
    page.line->setFocus(Qt::OtherFocusReason);
    page.line->setText(QStringLiteral("abc"));
    QTest::keyClick(page.line, Qt::Key_Left);
    EXPECT_EQ(page.line->cursorPosition(), 2);
    QApplication::processEvents();
    EXPECT_EQ(page.nav.backs, expected);
}

TEST(PageFrameKeys, EscapeClosesThePopUpThenLeavesTheFieldThenGoesBack)
{
    Page page;
    page.line->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(page.line, QStringLiteral("ma"));
    QAbstractItemView* popup = page.line->completer()->popup();
    ASSERT_TRUE(waitUntil([&] { return popup->isVisible(); }));
    // The pop-up has the keys while it is open.
    ASSERT_EQ(QApplication::activePopupWidget(), popup);
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !popup->isVisible(); }));
    QApplication::processEvents();
    EXPECT_EQ(page.nav.backs, 0);
    EXPECT_EQ(page.root.focusWidget(), page.line);
    QTest::keyClick(page.line, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(page.nav.backs, 0);
    EXPECT_EQ(page.root.focusWidget(), page.scaffold);
    EXPECT_EQ(page.line->text(), QStringLiteral("ma"));  // what was typed stays
    QTest::keyClick(page.scaffold, Qt::Key_Escape);
    EXPECT_TRUE(page.wentBack(1));
}

}  // namespace
