// One write at a time for the controls that start it, and the dialogs and sheets that stay open
// with what was typed while their write runs and when it fails.
#include "platform/system/failure.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/single_flight.h"
#include "support/await.h"
#include "support/settle.h"

#include <QCoroFuture>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace plenora::platform::ui;
using plenora::test::await;
using plenora::test::settle;
using plenora::test::waitUntil;

namespace {

// Writes that run until the test ends them, as stored or as failed; each start waits for the
// next end.
struct Write {
    // One pending write: end() finishes its promise, and the awaiting coroutine then reads fail to
    // decide whether to throw.
    struct Round {
        QPromise<void> promise;
        bool fail = false;
    };
    // Every closure from work() captures this by shared_ptr, so they all see the same start count
    // and the round that end() swapped in most recently.
    struct State {
        std::shared_ptr<Round> round = std::make_shared<Round>();
        int started = 0;
    };
    std::shared_ptr<State> state = std::make_shared<State>();

    // Starting the first round here means the first run awaits a running future that stays pending
    // until end() is called.
    Write() { state->round->promise.start(); }

    // The closure picks the round when it runs, not when work() is called. So two starts before
    // one end() await the same round, and a start after end() awaits the fresh one.
    SingleFlight::Work work() const
    {
        return [s = state] {
            // Counted before awaiting, so started() counts writes begun, not writes finished.
            ++s->started;
            return run(s->round);
        };
    }
    int started() const { return state->started; }
    // Ends only the writes awaiting the current round, then leaves a new pending round for the
    // next start.
    void end(bool fail)
    {
        std::shared_ptr<Round> ended = state->round;
        // The replacement round is installed and started before the old one finishes, so a start
        // caused by that finish waits for the next end() rather than the finished round.
        state->round = std::make_shared<Round>();
        state->round->promise.start();
        // Set before finish() so the resumed coroutine reads the outcome chosen here.
        ended->fail = fail;
        ended->promise.finish();
    }

private:
    // Takes the round by shared_ptr, so it stays alive after end() drops it from State, until fail
    // has been read.
    static QCoro::Task<void> run(std::shared_ptr<Round> round)
    {
        QFuture<void> f = round->promise.future();
        co_await f;
        if (round->fail) {
            // A reporter given this exception turns it into "Exception: disco lleno", as the first
            // test expects.
            throw plenora::Failure(QStringLiteral("disco lleno"));
        }
    }
};

// Counts what the reporter is given, for the length of a test.
struct Reports {
    // Texts the reporter was given, in the order they came.
    QStringList texts;
    Reports()
    {
        // The reporter captures this. The destructor clears it so that no later report reaches a
        // destroyed Reports.
        SingleFlight::setFailureReporter([this](std::exception_ptr e) { texts << plenora::failureText(e); });
    }
    ~Reports() { SingleFlight::setFailureReporter({}); }
};

// Searches every descendant and returns the first button whose text matches exactly, or null when
// none does.
QPushButton* buttonLabelled(QWidget* in, const QString& text)
{
    for (QPushButton* b : in->findChildren<QPushButton*>()) {
        if (b->text() == text) {
            return b;
        }
    }
    return nullptr;
}

}  // namespace

TEST(SingleFlight, RepeatsWhileAWriteRunsAreIgnoredAndTheControlComesBackAfterIt)
{
    Reports reports;
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Añadir"), &window);
    auto* field = new QLineEdit(&window);
    window.show();
    Write write;
    auto* flight = new SingleFlight(button);
    // The button and the field share one flight, so a click on one and Return in the other count
    // as the same action.
    flight->bind(button, write.work());
    flight->bind(field, write.work());

    QTest::mouseClick(button, Qt::LeftButton);
    settle();  // the first press's work has started
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_Return);
    // run() refuses and returns false while a write is in flight.
    EXPECT_FALSE(flight->run(write.work()));
    // Two clicks, a Return and a direct run() after the first press still make only one start.
    EXPECT_EQ(write.started(), 1);
    EXPECT_TRUE(flight->isRunning());
    // The flight disables the control while its write runs.
    EXPECT_FALSE(button->isEnabled());

    write.end(false);
    ASSERT_TRUE(waitUntil([&] { return !flight->isRunning(); }));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(reports.texts.isEmpty());

    // Once ended, the next press is a new action; a control disabled by its owner stays so.
    QTest::keyClick(field, Qt::Key_Return);
    // After a successful end, Return in the field starts a second write.
    EXPECT_EQ(write.started(), 2);
    // A failed write is reported once through the reporter and does not stay running.
    write.end(true);
    ASSERT_TRUE(waitUntil([&] { return !flight->isRunning(); }));
    EXPECT_EQ(reports.texts, QStringList{QStringLiteral("Exception: disco lleno")});
    // The control is re-enabled after a failure as well as after success.
    EXPECT_TRUE(button->isEnabled());
    // The owner disables the button before this run, and it is still disabled after the run ends.
    // The flight restores only what it disabled itself.
    button->setEnabled(false);
    flight->run(write.work());
    write.end(false);
    ASSERT_TRUE(waitUntil([&] { return !flight->isRunning(); }));
    EXPECT_FALSE(button->isEnabled());
}

TEST(SingleFlight, ADialogStaysOpenWhileItsWriteRunsAndWithItsTextWhenItFails)
{
    Reports reports;
    QWidget window;
    window.resize(480, 640);
    window.show();
    Write write;
    QStringList stored;
    // Only actions whose value is true store the texts and write. The false Cancelar action
    // returns a task that finishes at once.
    auto submit = [&write, &stored](const FormAnswer& answer) {
        if (answer.action.toBool()) {
            stored = answer.texts;
            return write.work()();
        }
        // An immediately invoked coroutine lambda, so both branches return the same task type.
        return []() -> QCoro::Task<void> { co_return; }();
    };
    // One field labelled Título and two actions. submit runs while the dialog stays open.
    QCoro::Task<std::optional<FormAnswer>> asked =
        promptFields(&window, QStringLiteral("Nuevo"), {{{}, QStringLiteral("Título"), {}, false}},
                     {{QStringLiteral("Cancelar"), false}, {QStringLiteral("Guardar"), true}}, submit);
    auto* dialog = window.findChild<Dialog*>();
    ASSERT_NE(dialog, nullptr);
    auto* field = dialog->findChild<QLineEdit*>();
    QTest::keyClicks(field, QStringLiteral("Leer"));
    QPushButton* save = buttonLabelled(dialog, QStringLiteral("Guardar"));
    QPushButton* cancel = buttonLabelled(dialog, QStringLiteral("Cancelar"));

    QTest::mouseClick(save, Qt::LeftButton);
    settle();  // the first press's work has started
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(write.started(), 1);
    EXPECT_TRUE(dialog->isSubmitting());
    // Cancel is disabled while submitting, so it cannot end the dialog in the middle of a write.
    EXPECT_FALSE(cancel->isEnabled());
    // Neither Escape nor a press outside closes it meanwhile.
    QTest::keyClick(dialog, Qt::Key_Escape);
    // The point (2, 2) is in the dialog's own coordinates, near its corner.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(dialog->isFinished());

    write.end(true);
    ASSERT_TRUE(waitUntil([&] { return !dialog->isSubmitting(); }));
    // After the failure the dialog stays open, keeps the typed text and enables Guardar again. One
    // report was made.
    EXPECT_FALSE(dialog->isFinished());
    EXPECT_EQ(field->text(), QStringLiteral("Leer"));
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(reports.texts.size(), 1);

    // Tried again, it is stored and the dialog ends with what was stored.
    QTest::keyClick(field, Qt::Key_Return);
    // Return has started the second write, and ending it successfully lets the dialog finish.
    write.end(false);
    // await blocks until the prompt task finishes and returns its answer.
    const std::optional<FormAnswer> answer = await(std::move(asked));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->texts, QStringList{QStringLiteral("Leer")});
    EXPECT_EQ(stored, QStringList{QStringLiteral("Leer")});
    EXPECT_EQ(write.started(), 2);
    // A successful write adds no report, so the count stays at one.
    EXPECT_EQ(reports.texts.size(), 1);
    // Escape dismisses a dialog that is not writing.
    QCoro::Task<std::optional<FormAnswer>> again =
        promptFields(&window, QString(), {{}}, {{QStringLiteral("Guardar"), true}}, submit);
    QTest::keyClick(window.findChild<Dialog*>(), Qt::Key_Escape);
    EXPECT_FALSE(await(std::move(again)));
}

TEST(TitleSubmit, ABlankTitleStoresNothingAndAStoredOneClosesTheSheetHeldOpenMeanwhile)
{
    Reports reports;
    QWidget window;
    window.resize(480, 800);
    window.show();
    // Built without a parent. It is passed to the sheet as its content.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* title = new QLineEdit;
    auto* add = new QPushButton(QStringLiteral("Añadir"));
    column->addWidget(title);
    column->addWidget(add);
    Write write;
    QStringList titles;
    // The callback records the title it is given and starts a write. Its return is what the sheet
    // waits on.
    new TitleSubmit(title, add, [&](const QString& t) {
        titles << t;
        return write.work()();
    });
    QCoro::Task<ModalResult> shown = BottomSheet::show(&window, content, {0.5, 0.4, 0.9});
    auto* sheet = window.findChild<BottomSheet*>();
    ASSERT_NE(sheet, nullptr);
    // The sheet puts focus on the title field once shown.
    EXPECT_TRUE(waitUntil([&] { return title->hasFocus(); }));

    title->setText(QStringLiteral("   "));
    QTest::mouseClick(add, Qt::LeftButton);
    // A title of only spaces starts no write and leaves the sheet open.
    EXPECT_EQ(write.started(), 0);
    EXPECT_FALSE(sheet->isFinished());

    title->setText(QStringLiteral("  Ver la aurora "));
    QTest::mouseClick(add, Qt::LeftButton);
    settle();  // the first press's work has started
    QTest::mouseClick(add, Qt::LeftButton);
    // The title arrives trimmed at both ends, "  Ver la aurora " becoming "Ver la aurora". The
    // repeat press after settle() added nothing.
    EXPECT_EQ(titles, QStringList{QStringLiteral("Ver la aurora")});
    // A press above the sheet does not close it while it writes.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(sheet->isFinished());

    write.end(false);
    // A successful write closes the sheet on its own, and shown resolves with a true result.
    const ModalResult result = await(std::move(shown));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->toBool());
    EXPECT_EQ(write.started(), 1);
    EXPECT_TRUE(reports.texts.isEmpty());
}
