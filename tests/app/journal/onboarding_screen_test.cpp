/*
 * Exercises the onboarding page against a real repository and a fake quote server. It covers what
 * the page shows while loading and once loaded, how a stored reflection fills it, and how saving
 * trims and stores the answers. It also covers what the page falls back to when the prompts or the
 * quote fail. The fixture points the quote address at the fake server, which answers with a quote
 * containing markup. open builds a page from the shared provider container and, by default, waits
 * until loading has ended and the content has been applied. fields and selected read back the
 * answers and the chosen focus chips.
 */
#include "features/onboarding/onboarding_screen.h"

#include "app/repositories/repository_fixture.h"
#include "core/config/service_settings.h"
#include "core/theme/themed_label.h"
#include "data/repositories/onboarding_repository.h"
#include "features/onboarding/journal_prompts_service.h"
#include "platform/system/failure.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/pastel_chip.h"
#include "shared/widgets/progress_spinner.h"
#include "support/fake_http_server.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace plenora::test {
namespace {

using namespace std::chrono_literals;

// A service whose day's prompts fail.
class FailingPrompts : public JournalPromptsService {
public:
    // The co_return makes this body a coroutine, so the thrown Failure surfaces when the task is
    // awaited, not when getDailyPrompts is called.
    QCoro::Task<DailyJournalPrompts> getDailyPrompts() override
    {
        throw Failure(QStringLiteral("sin red"));
        co_return DailyJournalPrompts();
    }
};

class OnboardingScreenTest : public RepositoryTest {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        ServiceSettings::set(ServiceSettings::Key::QuoteApiUrl, server.baseUrl().toString());
        // The quote holds markup so that the tests can show the page renders it as plain
        // characters.
        server.on("GET", "/api/today", FakeHttpReply::json(R"([{"q":"<b>Respira</b>","a":"Lao"}])"));
        window = std::make_unique<QWidget>();
        window->resize(700, 1000);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        RepositoryTest::TearDown();
    }

    // Reads from the same container the page uses, so the page and the test see one store.
    OnboardingRepository& repo() { return *container->read(onboardingRepositoryProvider); }

    OnboardingScreen* open(bool waitForContent = true)
    {
        auto* screen = new OnboardingScreen(*container, window.get());
        screen->resize(window->size());
        screen->show();
        if (waitForContent) {
            // Both conditions are needed: the page must have put the loaded reflection into its
            // widgets, not merely received it.
            EXPECT_TRUE(waitUntil([&] { return !screen->isLoading() && screen->isApplied(); }));
        }
        return screen;
    }

    static QStringList fields(const OnboardingScreen* s)
    {
        QStringList out;
        for (QPlainTextEdit* e : s->answerFields()) {
            out << e->toPlainText();
        }
        return out;
    }
    static QStringList selected(const OnboardingScreen* s)
    {
        QStringList out;
        for (PastelChip* c : s->focusChips()) {
            if (c->isSelected()) {
                out << c->label();
            }
        }
        return out;
    }

    FakeHttpServer server;
    std::unique_ptr<QWidget> window;
};

TEST_F(OnboardingScreenTest, NothingStoredShowsIntencionFourEmptyFieldsThePromptsAndTheQuoteAsText)
{
    OnboardingScreen* screen = open();
    EXPECT_EQ(screen->focus(), QStringLiteral("Intención"));
    EXPECT_EQ(selected(screen), QStringList({"Intención"}));
    QStringList chips;
    for (PastelChip* c : screen->focusChips()) {
        chips << c->label();
    }
    EXPECT_EQ(chips, QStringList({"Intención", "Gratitud", "Energía", "Descanso"}));
    // With nothing stored, all four answer fields start empty.
    EXPECT_EQ(fields(screen), QStringList({"", "", "", ""}));
    const DailyJournalPrompts day = container->read(dailyJournalPromptsProvider).value();
    // The shown prompts are exactly the provider's value for this container.
    EXPECT_EQ(screen->shownPrompts(), day.prompts);
    EXPECT_EQ(screen->shownPrompts().size(), 4);
    ASSERT_NE(screen->quoteLabel(), nullptr);
    // The tags stay inside the text, and the plain-text format makes them show literally instead
    // of formatting the label.
    EXPECT_EQ(screen->quoteLabel()->text(), QStringLiteral("«<b>Respira</b>» — Lao"));
    EXPECT_EQ(screen->quoteLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(screen->saveButton()->text(), QStringLiteral("Guardar reflexión"));
    for (QPlainTextEdit* e : screen->answerFields()) {
        EXPECT_TRUE(e->isVisibleTo(screen));
        EXPECT_EQ(e->placeholderText(), QStringLiteral("Escribe con calma…"));
    }
}

TEST_F(OnboardingScreenTest, AStoredReflectionFillsItsAnswersOnlyAndIsAppliedOnce)
{
    await(repo().save(OnboardingReflection(QStringLiteral("Energía"), {QStringLiteral("Correr"), QStringLiteral("Leer")})));
    OnboardingScreen* screen = open();
    EXPECT_EQ(selected(screen), QStringList({"Energía"}));
    // A reflection with two answers fills the first two fields, and the other two stay empty.
    EXPECT_EQ(fields(screen), QStringList({"Correr", "Leer", "", ""}));

    // A reflection applied after the load changes neither the focus nor the fields: only the first
    // one applied counts.
    screen->applyReflection(OnboardingReflection(QStringLiteral("Descanso"), {QStringLiteral("otra")}));
    EXPECT_EQ(screen->focus(), QStringLiteral("Energía"));
    EXPECT_EQ(fields(screen), QStringList({"Correr", "Leer", "", ""}));
}

TEST_F(OnboardingScreenTest, SaveStoresTheFocusAndFourTrimmedAnswersWithoutReloadingTheFields)
{
    OnboardingScreen* screen = open();
    // Holds a whitespace-only, a padded, a tab-only and an empty answer. Once stored they become
    // "", "Agradezco el sol", "" and "", in that order.
    const std::array<QString, 4> typed = {QStringLiteral("   "), QStringLiteral("  Agradezco el sol \n"),
                                          QStringLiteral("\t"), QString()};
    for (size_t i = 0; i < typed.size(); ++i) {
        screen->answerFields()[i]->setPlainText(typed[i]);
    }
    screen->focusChips()[1]->setFocus();
    screen->selectFocus(QStringLiteral("Gratitud"));
    EXPECT_EQ(selected(screen), QStringList({"Gratitud"}));

    // Holding the database worker keeps the save pending, so the saving state can be observed.
    // Resetting the hold lets the save finish.
    std::optional<WorkerHold> hold(db());
    QCoro::Task<void> saving = screen->save();
    EXPECT_TRUE(screen->isSaving());
    EXPECT_EQ(screen->saveButton()->text(), QStringLiteral("Guardando…"));
    // While saving, the button is disabled, so a click cannot start a second save.
    EXPECT_FALSE(screen->saveButton()->isEnabled());
    hold.reset();
    await(std::move(saving));
    EXPECT_EQ(screen->saveButton()->text(), QStringLiteral("Guardar reflexión"));
    EXPECT_TRUE(screen->saveButton()->isEnabled());
    platform::ui::SnackBar* bar = platform::ui::SnackBar::of(window.get());
    EXPECT_EQ(bar->currentText(), QStringLiteral("Reflexión guardada"));

    EXPECT_EQ(await(repo().load()),
              OnboardingReflection(QStringLiteral("Gratitud"), {"", "Agradezco el sol", "", ""}));
    // The provider loads the stored reflection again; the fields keep what was typed.
    ASSERT_TRUE(waitUntil([&] {
        const auto& v = container->read(onboardingReflectionProvider);
        return v.hasValue() && v.value().focus() == QStringLiteral("Gratitud");
    }));
    // The fields still hold the raw typed text, including the spaces and the newline. The
    // provider's reload does not rewrite a page that has already applied its content.
    EXPECT_EQ(fields(screen), QStringList(typed.begin(), typed.end()));

    // A page made again (a restart) shows what was stored.
    delete screen;
    // A new page reads the stored, trimmed answers instead of what was typed.
    OnboardingScreen* again = open();
    EXPECT_EQ(selected(again), QStringList({"Gratitud"}));
    EXPECT_EQ(fields(again), QStringList({"", "Agradezco el sol", "", ""}));
}

TEST_F(OnboardingScreenTest, LoadingShowsOnlyTheSpinnerAndFailedPromptsFallBackWithoutQuote)
{
    // A 3-second delay on the reply keeps the prompts loading while the page is opened without
    // waiting.
    server.on("GET", "/api/today", FakeHttpReply::json("[]").withHeadersDelay(3s));
    OnboardingScreen* loading = open(false);
    EXPECT_TRUE(loading->isLoading());
    EXPECT_TRUE(loading->spinner()->isVisible());
    // While loading there are no chips and no save button yet, and the answer fields are hidden:
    // only the spinner is visible.
    EXPECT_TRUE(loading->focusChips().isEmpty());
    EXPECT_EQ(loading->saveButton(), nullptr);
    for (QPlainTextEdit* e : loading->answerFields()) {
        EXPECT_FALSE(e->isVisible());
    }
    delete loading;

    // A new container is needed because the prompts provider keeps its first value per container.
    // The same database is carried over and the service is swapped for FailingPrompts.
    container = std::make_unique<platform::ProviderContainer>();
    AppDatabase* database = &db();
    container->overrideProvider(databaseProvider, [database](platform::Ref&) { return database; });
    container->overrideProvider(journalPromptsServiceProvider,
                                [](platform::Ref&) -> std::shared_ptr<JournalPromptsService> {
                                    return std::make_shared<FailingPrompts>();
                                });
    OnboardingScreen* failed = open();
    // When the prompts fail, the page shows its own four fixed prompts. The first and last of
    // these are prompts 0 and 3 of the service's list.
    EXPECT_EQ(failed->shownPrompts(), OnboardingScreen::fallbackPrompts());
    EXPECT_EQ(OnboardingScreen::fallbackPrompts(),
              QStringList({"¿Qué significa éxito para ti hoy?", "¿Qué quiero cultivar este ciclo?",
                           "¿Qué me da energía por las mañanas?", "¿Qué puedo soltar con amor?"}));
    EXPECT_FALSE(failed->shownQuote());
    // Without a quote there is no quote label at all, not even an empty one.
    EXPECT_EQ(failed->quoteLabel(), nullptr);
    EXPECT_EQ(failed->focusChips().size(), 4);
}

TEST_F(OnboardingScreenTest, NoQuoteLeavesTheCardOutAndTheCalendarCardGoesToTheMonth)
{
    // A 500 reply gives no quote, yet the page still shows four prompts and the calendar card
    // still responds to taps.
    server.on("GET", "/api/today", FakeHttpReply::withStatus(500));
    OnboardingScreen* screen = open();
    EXPECT_FALSE(screen->shownQuote());
    EXPECT_EQ(screen->quoteLabel(), nullptr);
    EXPECT_EQ(screen->shownPrompts().size(), 4);
    ASSERT_NE(screen->calendarCard(), nullptr);
    EXPECT_TRUE(screen->calendarCard()->isInteractive());
}

}  // namespace
}  // namespace plenora::test
