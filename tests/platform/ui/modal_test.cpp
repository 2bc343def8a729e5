// The modal views of the kit: bottom sheet, dialogs, time picker, and the snack bar.
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/system_brightness.h"
#include "platform/ui/time_picker.h"
#include "support/await.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace plenora::platform::ui;
using plenora::test::await;
using plenora::test::waitUntil;

namespace {

// Owns a shown top-level widget; find returns the first descendant of the asked type.
struct Window {
    std::unique_ptr<QWidget> w = std::make_unique<QWidget>();
    explicit Window(QSize size = QSize(400, 800))
    {
        w->resize(size);
        w->show();
    }
    template <typename T>
    T* find() const
    {
        return w->findChild<T*>();
    }
};

// Waits until a sheet exists and reports it has settled, then returns it, or null if none ever
// appeared.
BottomSheet* openSheet(Window& win)
{
    EXPECT_TRUE(waitUntil([&] {
        auto* s = win.find<BottomSheet>();
        return s && s->isSettled();
    }));
    return win.find<BottomSheet>();
}

// Press, one move with the left button held, then release, all in the coordinates of `on`.
void drag(QWidget* on, QPoint from, QPoint to)
{
    QTest::mousePress(on, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, on->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(on, &move);
    QTest::mouseRelease(on, Qt::LeftButton, {}, to);
}

}  // namespace

TEST(BottomSheet, ReleasingSettlesWithinTheFractionsOrDismisses)
{
    // In use, the extents are the opening fraction, the minimum and the maximum. A release between
    // 0.25 and 0.9 stays where it is, and above 0.9 it is capped. Below the minimum it snaps up to
    // it down to half the minimum, 0.125, and under that the sheet is dismissed: 0.13 gives 0.25
    // and 0.12 gives none.
    const SheetExtents e{0.55, 0.25, 0.9};
    struct Case {
        double at;
        std::optional<double> settle;
    } cases[] = {{0.6, 0.6}, {0.95, 0.9}, {0.2, 0.25}, {0.13, 0.25}, {0.12, std::nullopt}, {0.0, std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(BottomSheet::settleAt(c.at, e), c.settle) << c.at;
    }
}

TEST(BottomSheet, OpensAtItsFractionAndDragsUpToTheMaximum)
{
    Window win;
    auto task = BottomSheet::show(win.w.get(), new QLabel(QStringLiteral("contenido")), {0.55, 0.25, 0.9});
    BottomSheet* sheet = openSheet(win);
    ASSERT_TRUE(sheet);
    // 0.55 × 800 = 440 px, resting on the window's bottom row, 799.
    EXPECT_EQ(sheet->panel()->height(), 440);
    EXPECT_EQ(sheet->panel()->geometry().bottom(), 799);
    // Dragging 400 px up from 440 would reach 840, which is capped at 0.9 × 800 = 720.
    drag(sheet->panel(), QPoint(200, 10), QPoint(200, -390));
    ASSERT_TRUE(waitUntil([&] { return sheet->isSettled(); }));
    EXPECT_EQ(sheet->panel()->height(), 720) << "capped at 90 %";
    // 300 px down from 720 leaves 420, or 0.525, which is within range, so it stays.
    drag(sheet->panel(), QPoint(200, 10), QPoint(200, 310));
    ASSERT_TRUE(waitUntil([&] { return sheet->isSettled(); }));
    EXPECT_EQ(sheet->panel()->height(), 420);
    // 390 px down leaves 30 px, which is 0.0375 and under 0.125, so the sheet is dismissed and the
    // task ends with no result.
    drag(sheet->panel(), QPoint(200, 10), QPoint(200, 400));  // to 0.0375: below half the minimum
    EXPECT_EQ(await(std::move(task)), std::nullopt);
}

TEST(BottomSheet, ContentEndsItWithAResultAndDismissingGivesNone)
{
    enum class How { done, escape, scrim };
    for (How how : {How::done, How::escape, How::scrim}) {
        // In a window 900 wide, the panel is held to kMaxWidth.
        Window win(QSize(900, 600));
        auto* content = new QLabel(QStringLiteral("hoja"));
        auto task = BottomSheet::show(win.w.get(), content, {});
        BottomSheet* sheet = openSheet(win);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->panel()->width(), BottomSheet::kMaxWidth);
        switch (how) {
        // done is called with the content widget, and its value ends the sheet.
        case How::done: BottomSheet::done(content, 42); break;
        case How::escape: QTest::keyClick(sheet, Qt::Key_Escape); break;
        // A click near the top, above the panel, lands on the scrim.
        case How::scrim: QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(450, 20)); break;
        }
        const ModalResult r = await(std::move(task));
        if (how == How::done) {
            EXPECT_EQ(r, ModalResult(QVariant(42)));
        } else {
            EXPECT_EQ(r, std::nullopt);
        }
        // The sheet deletes itself after ending, asynchronously, so the test waits for it to go.
        ASSERT_TRUE(waitUntil([&] { return win.find<BottomSheet>() == nullptr; })) << "it removes itself";
    }
}

TEST(BottomSheet, AWindowThatGoesAwayDismissesIt)
{
    auto win = std::make_unique<Window>();
    auto task = BottomSheet::show(win->w.get(), new QLabel(QStringLiteral("x")), {});
    // Destroying the parent window ends the task with no result.
    win.reset();
    EXPECT_EQ(await(std::move(task)), std::nullopt);
}

TEST(Dialogs, ActionsStandInTheGivenOrderAndEndTheDialogWithTheTexts)
{
    Window win;
    // Each action pairs a label with the value the answer returns when it is pressed.
    auto task = promptText(win.w.get(), QStringLiteral("Bloque 09:00"), TextFieldSpec{{}, QStringLiteral("Título del bloque"), {}, false},
                           {{QStringLiteral("Eliminar"), 0}, {QStringLiteral("Cancelar"), 1}, {QStringLiteral("Guardar"), 2}});
    auto* dialog = win.find<Dialog>();
    ASSERT_TRUE(dialog);
    QStringList labels;
    int lastX = -1;
    for (QPushButton* b : dialog->actionButtons()) {
        labels << b->text();
        ASSERT_TRUE(waitUntil([&] { return b->isVisible(); }));
        // Each button stands to the right of the one before, in the order the actions were given.
        EXPECT_GT(b->mapTo(dialog, QPoint()).x(), lastX);
        lastX = b->mapTo(dialog, QPoint()).x();
    }
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Eliminar"), QStringLiteral("Cancelar"), QStringLiteral("Guardar")}));
    auto* field = dialog->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    EXPECT_EQ(win.w->focusWidget(), field) << "the field takes the focus at once";
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Título del bloque"));
    // Spaces are typed around the word so the answer can show the text is not trimmed.
    QTest::keyClicks(field, QStringLiteral("  Leer  "));
    dialog->actionButtons()[2]->click();
    const auto answer = await(std::move(task));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->action, QVariant(2));
    EXPECT_EQ(answer->texts, QStringList{QStringLiteral("  Leer  ")}) << "the text comes back unchanged";
}

TEST(Dialogs, FormFieldsComeBackInOrder)
{
    Window win;
    auto task = promptFields(win.w.get(), QStringLiteral("Gasto hormiga"),
                             {TextFieldSpec{{}, QStringLiteral("Concepto"), QStringLiteral("Café"), false},
                              TextFieldSpec{{}, QStringLiteral("Monto"), {}, true}},
                             {{QStringLiteral("Cancelar"), false}, {QStringLiteral("Guardar"), true}});
    auto* dialog = win.find<Dialog>();
    ASSERT_TRUE(dialog);
    const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 2);
    QTest::keyClicks(fields[1], QStringLiteral("2.5"));
    dialog->actionButtons()[1]->click();
    const auto answer = await(std::move(task));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->action, QVariant(true));
    // The first field's initial text comes back untouched, next to the text typed into the second.
    EXPECT_EQ(answer->texts, (QStringList{QStringLiteral("Café"), QStringLiteral("2.5")}));
}

TEST(Dialogs, ReturnInAFieldPressesTheLastAction)
{
    Window win;
    auto task = promptFields(win.w.get(), QStringLiteral("Bloque 08:00"),
                             {TextFieldSpec{{}, QStringLiteral("Concepto"), {}, false},
                              TextFieldSpec{{}, QStringLiteral("Monto"), {}, true}},
                             {{QStringLiteral("Eliminar"), 0}, {QStringLiteral("Cancelar"), 1}, {QStringLiteral("Guardar"), 2}});
    auto* dialog = win.find<Dialog>();
    ASSERT_TRUE(dialog);
    const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 2);
    QTest::keyClicks(fields[0], QStringLiteral("Leer"));
    // Return in the first field presses the last action, "Guardar", with value 2. The untouched
    // second field comes back as an empty string.
    QTest::keyClick(fields[0], Qt::Key_Return);
    const auto answer = await(std::move(task));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->action, QVariant(2));
    EXPECT_EQ(answer->texts, (QStringList{QStringLiteral("Leer"), QString()}));
}

// Return presses a dialog's last action (the one that confirms) from any field that does not take
// Return itself, a drop-down too; on an action the keyboard went to, it presses that one.
TEST(Dialogs, ReturnPressesTheDefaultActionOrTheFocusedOne)
{
    for (bool onCancel : {false, true}) {
        SCOPED_TRACE(onCancel ? "on Cancelar" : "in the drop-down");
        Window win;
        // The window is made active so focus changes and key events reach its widgets.
        QApplication::setActiveWindow(win.w.get());
        auto* types = new QComboBox();
        types->addItems({QStringLiteral("Diario"), QStringLiteral("Semanal")});
        auto task = Dialog::show(win.w.get(), QStringLiteral("Nuevo hábito"), types,
                                 {{QStringLiteral("Cancelar"), false}, {QStringLiteral("Guardar"), true}});
        auto* dialog = win.find<Dialog>();
        ASSERT_TRUE(dialog);
        if (onCancel) {
            dialog->actionButtons()[0]->setFocus(Qt::TabFocusReason);
        } else {
            types->setFocus(Qt::TabFocusReason);
        }
        // Lets the focus change take effect before the key is sent to the focused widget.
        QApplication::processEvents();
        ASSERT_TRUE(win.w->focusWidget());
        QTest::keyClick(win.w->focusWidget(), Qt::Key_Return);
        const ModalResult r = await(std::move(task));
        ASSERT_TRUE(r);
        // Return in the drop-down presses "Guardar" (true); on the focused "Cancelar" it presses
        // that button instead (false).
        EXPECT_EQ(r->toBool(), !onCancel);
    }
}

TEST(Dialogs, ConfirmGivesTrueFalseOrNone)
{
    enum class How { confirm, cancel, escape, outside };
    struct Case {
        How how;
        std::optional<bool> expected;
    } cases[] = {{How::confirm, true}, {How::cancel, false}, {How::escape, std::nullopt}, {How::outside, std::nullopt}};
    for (const Case& c : cases) {
        Window win;
        auto task = confirm(win.w.get(), QStringLiteral("¿Borrar?"), QStringLiteral("<b>no</b> se puede deshacer"));
        auto* dialog = win.find<Dialog>();
        ASSERT_TRUE(dialog);
        auto* text = dialog->findChild<QLabel*>(QStringLiteral("plenoraDialogText"));
        ASSERT_TRUE(text);
        // The message is shown as plain text, so its markup appears as written.
        EXPECT_EQ(text->textFormat(), Qt::PlainText);
        ASSERT_EQ(dialog->actionButtons().size(), 2);
        EXPECT_EQ(dialog->actionButtons()[0]->text(), QStringLiteral("Cancelar"));
        EXPECT_EQ(dialog->actionButtons()[1]->text(), QStringLiteral("Aceptar"));
        switch (c.how) {
        case How::confirm: dialog->actionButtons()[1]->click(); break;
        case How::cancel: dialog->actionButtons()[0]->click(); break;
        // Escape goes to the focused widget, or to the dialog when nothing holds focus.
        case How::escape: QTest::keyClick(win.w->focusWidget() ? win.w->focusWidget() : dialog, Qt::Key_Escape); break;
        case How::outside: QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5)); break;
        }
        EXPECT_EQ(await(std::move(task)), c.expected);
    }
}

TEST(TimePicker, StartsAtTheGivenTimeAndGivesTheChosenOne)
{
    for (bool accept : {true, false}) {
        Window win;
        auto task = pickTime(win.w.get(), QTime(23, 30));
        auto* fields = win.find<TimeFields>();
        ASSERT_TRUE(fields);
        EXPECT_EQ(fields->hourField()->text(), QStringLiteral("23"));
        EXPECT_EQ(fields->minuteField()->text(), QStringLiteral("30"));
        // Stepping up from 23 wraps to 0, shown with two digits.
        fields->hourField()->stepUp();  // turns over to 0
        fields->minuteField()->setValue(5);
        EXPECT_EQ(fields->hourField()->text(), QStringLiteral("00"));
        auto* dialog = win.find<Dialog>();
        dialog->actionButtons()[accept ? 1 : 0]->click();
        const auto chosen = await(std::move(task));
        if (accept) {
            // Accepting returns 00:05; cancelling returns no time.
            EXPECT_EQ(chosen, std::optional<QTime>(QTime(0, 5)));
        } else {
            EXPECT_EQ(chosen, std::nullopt);
        }
    }
}

// The whole dialog works from the keyboard: Tab and Shift+Tab walk the hour, the minute and the
// two buttons (round), the arrows change the field in focus, Enter accepts, Escape cancels.
TEST(TimePicker, WorksFromTheKeyboard)
{
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "Enter" : "Escape");
        Window win;
        QApplication::setActiveWindow(win.w.get());
        auto task = pickTime(win.w.get(), QTime(9, 15));
        auto* fields = win.find<TimeFields>();
        auto* dialog = win.find<Dialog>();
        ASSERT_TRUE(fields && dialog);
        QPushButton* cancel = dialog->actionButtons()[0];
        QPushButton* ok = dialog->actionButtons()[1];
        auto focus = [&] { return win.w->focusWidget(); };
        // Focus may rest on a child of a spin box, such as its editor, so holding counts
        // descendants too.
        auto holds = [&](QWidget* x) {
            QWidget* f = focus();
            return f && (f == x || x->isAncestorOf(f));
        };
        auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
            ASSERT_TRUE(focus());
            QTest::keyClick(focus(), key, mods);
        };
        ASSERT_TRUE(holds(fields->hourField()));
        // Up moves the hour from 9 to 10. The two Downs then move the minute from 15 to 13 without
        // touching the hour.
        press(Qt::Key_Up);
        EXPECT_EQ(fields->hourField()->value(), 10);
        press(Qt::Key_Tab);
        ASSERT_TRUE(holds(fields->minuteField()));
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        EXPECT_EQ(fields->minuteField()->value(), 13);
        EXPECT_EQ(fields->hourField()->value(), 10);
        // Tab goes round: hour, minute, Cancelar, Aceptar, then back to the hour. Shift+Tab and
        // Backtab walk the same ring backwards.
        press(Qt::Key_Tab);
        EXPECT_TRUE(holds(cancel));
        press(Qt::Key_Tab);
        EXPECT_TRUE(holds(ok));
        press(Qt::Key_Tab);
        EXPECT_TRUE(holds(fields->hourField()));
        press(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_TRUE(holds(ok));
        press(Qt::Key_Backtab);
        EXPECT_TRUE(holds(cancel));
        press(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_TRUE(holds(fields->minuteField()));
        press(accept ? Qt::Key_Return : Qt::Key_Escape);
        const auto chosen = await(std::move(task));
        // Return accepts the edited 10:13; Escape ends the dialog with no time.
        EXPECT_EQ(chosen, accept ? std::optional<QTime>(QTime(10, 13)) : std::nullopt);
    }
}

TEST(SnackBar, ShowsOneMessageAtATimeAsPlainText)
{
    Window win;
    auto* page = new QWidget(win.w.get());
    // The second message waits while the first is shown. SnackBar::of finds the bar through the
    // window, even though both were shown from the page.
    SnackBar::show(page, QStringLiteral("<b>Plan guardado</b>"));
    SnackBar::show(page, QStringLiteral("Segundo"), std::chrono::milliseconds(30));
    SnackBar* bar = SnackBar::of(win.w.get());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->currentText(), QStringLiteral("<b>Plan guardado</b>"));
    EXPECT_EQ(bar->label()->textFormat(), Qt::PlainText);
    // The first message was given no duration, so it takes the default of 4000 ms.
    EXPECT_EQ(bar->currentDuration(), std::chrono::milliseconds(4000)) << "4 s unless told";
    EXPECT_EQ(bar->waiting(), 1);
    // Deleting the page that showed the message leaves it with the window's bar.
    delete page;  // the page goes; its message stays with the window
    EXPECT_EQ(bar->currentText(), QStringLiteral("<b>Plan guardado</b>"));
    // The spy starts after the first message is up, so only "Segundo" is counted: one showing.
    QSignalSpy shown(bar, &SnackBar::messageShown);
    // Hiding the current message brings up the waiting one, and its 30 ms duration then ends it.
    bar->hideCurrent();
    ASSERT_TRUE(waitUntil([&] { return bar->currentText() == QStringLiteral("Segundo"); }));
    EXPECT_EQ(bar->waiting(), 0);
    ASSERT_TRUE(waitUntil([&] { return !bar->isShowing(); })) << "ends after its own duration";
    EXPECT_EQ(shown.count(), 1);
}

TEST(SystemBrightness, ReadsTheSystemValuesAndTestsCanOverride)
{
    struct Case {
        QVariant value;
        Brightness portal;
        Brightness windows;
    } cases[] = {{QVariant(0u), Brightness::light, Brightness::dark}, {QVariant(1u), Brightness::dark, Brightness::light},
                 {QVariant(2u), Brightness::light, Brightness::light}, {QVariant(), Brightness::light, Brightness::light},
                 {QVariant(QStringLiteral("x")), Brightness::light, Brightness::light}};
    for (const Case& c : cases) {
        EXPECT_EQ(SystemBrightness::fromPortalValue(c.value), c.portal) << c.value.toString().toStdString();
        EXPECT_EQ(SystemBrightness::fromAppsUseLightTheme(c.value), c.windows) << c.value.toString().toStdString();
    }

    SystemBrightness& s = SystemBrightness::instance();
    const Brightness system = s.brightness();
    // The override is the opposite of the current value, so setting it visibly changes
    // brightness().
    const Brightness other = system == Brightness::dark ? Brightness::light : Brightness::dark;
    QSignalSpy changed(&s, &SystemBrightness::changed);
    s.setOverride(other);
    // Setting the same override a second time must not emit changed again.
    s.setOverride(other);
    EXPECT_EQ(s.brightness(), other);
    s.setOverride(std::nullopt);
    EXPECT_EQ(s.brightness(), system);
    // One signal for setting the override and one for clearing it.
    EXPECT_EQ(changed.count(), 2) << "once each way, not for a repeat";
}
