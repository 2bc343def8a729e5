/*
 * Drives the three auth screens (login, register, forgot password) and the router, either alone on
 * a ProviderContainer with no cloud configured or inside the full PlenoraApp against a fake cloud.
 * Each screen exposes its fields, buttons and state (error, loading, done, sent), so a test can
 * type, click and wait for the asynchronous notifier call to land. Without a cloud, a valid
 * submission ends in the kNoCloud message, which shows the form's checks let it through. With
 * useCloud, the fake cloud's answers, mails and redirects are checked. page and waitFor pump the
 * event loop before reading the router.
 */
#include "app.h"
#include "core/config/app_config.h"
#include "core/theme/app_theme.h"
#include "core/theme/themed_label.h"
#include "features/auth/auth_bootstrap.h"
#include "features/auth/auth_notifier.h"
#include "features/auth/auth_primary_button.h"
#include "features/auth/auth_repository.h"
#include "features/auth/auth_scaffold.h"
#include "features/auth/auth_text_field.h"
#include "features/auth/forgot_password_screen.h"
#include "features/auth/login_screen.h"
#include "features/auth/register_screen.h"
#include "platform/cloud/cloud_client.h"
#include "platform/router/router_view.h"
#include "platform/store/preference_store.h"
#include "platform/store/secure_storage.h"
#include "router/app_router.h"
#include "shared/widgets/glass_card.h"
#include "support/app_fixture.h"
#include "support/await.h"
#include "support/fake_cloud.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace plenora;
using platform::ProviderContainer;

namespace {

// The error every notifier call gives when no cloud is configured.
const QString kNoCloud = QStringLiteral("Exception: Supabase no configurado");
// The text shown when Google sign-in is tried without a Google client id configured.
const QString kNoGoogleId = QStringLiteral(
    "Falta GOOGLE_CLIENT_ID. Copia config.local.json.example a config.local.json con tu ID de OAuth de Google Cloud.");

// Signed out, on a temp preference file and an in-memory secure store; with cloud on, the fake
// cloud is the configured cloud and its client the process's.
class AuthScreensTest : public test::AppTest {
protected:
    void SetUp() override
    {
        // A fresh in-memory secure store and a load from the test's preferences make every test
        // start signed out.
        setProcessSecureStorage(std::make_shared<platform::MemorySecureStorage>());
        test::await(AuthBootstrap::load());
    }
    void TearDown() override
    {
        // The app is destroyed before the process client is cleared, and both happen before the
        // fake cloud member goes.
        app.reset();
        setProcessCloudClient(nullptr);  // before the fake cloud goes
    }
    void useCloud()
    {
        cloud = std::make_unique<test::FakeCloud>();
        cloud->addUser(QStringLiteral("ana@example.com"), QStringLiteral("secreta123"));
        AppConfig::applyRuntime({}, {}, cloud->url().toString(), cloud->anonKey(), {});
        // The client gets its own in-memory store, apart from the process store that SetUp
        // installs.
        client = std::make_shared<platform::CloudClient>(cloud->url(), cloud->anonKey(),
                                                         std::make_shared<platform::MemorySecureStorage>());
        test::await(client->initialize());
        setProcessCloudClient(client);
    }
    void startApp()
    {
        // Sizing, showing and pumping events once lets the router show its first page before a
        // test looks.
        app = std::make_unique<PlenoraApp>(std::make_unique<ProviderContainer>());
        app->resize(1000, 760);
        app->show();
        QApplication::processEvents();
    }
    platform::RouterModel& router() { return *app->container().read(routerProvider); }
    template <typename Page>
    Page* page()
    {
        QApplication::processEvents();
        auto* view = app->findChild<platform::RouterView*>();
        // Null when no router view exists or the current page is not a Page, so callers assert
        // before using it.
        return view ? qobject_cast<Page*>(view->currentPageWidget()) : nullptr;
    }
    bool waitFor(const QString& location)
    {
        // Polls the router until its location matches, giving false if waitUntil times out.
        return test::waitUntil([&] { return router().currentLocation() == location; });
    }

    std::unique_ptr<test::FakeCloud> cloud;
    std::shared_ptr<platform::CloudClient> client;
    std::unique_ptr<PlenoraApp> app;
};

void fill(AuthTextField* field, const QString& text)
{
    // Sets the inner line edit's text directly; the screens read it on submit.
    field->lineEdit()->setText(text);
}

TEST_F(AuthScreensTest, LoginFormChecksOnSubmitOnly)
{
    ProviderContainer container;
    LoginScreen login(container);
    login.show();
    ASSERT_TRUE(login.emailFormShown());  // no cloud: the form stands without a toggle
    EXPECT_EQ(login.toggleEmailButton(), nullptr);
    EXPECT_EQ(login.registerButton(), nullptr);

    struct Case {
        const char* email;
        const char* password;
        const char* emailError;
        const char* passwordError;
    };
    // The rows show the checks: an empty or @-less email is invalid, and seven characters fail the
    // password minimum while eight pass even with a space inside; a lone "@" and surrounding
    // spaces get through.
    const Case cases[] = {
        {"", "", "Email inválido", "Mínimo 8 caracteres"},
        {"ana.example.com", "1234567", "Email inválido", "Mínimo 8 caracteres"},
        {"@", "12345678", "", ""},
        {"  ana@example.com ", "1234 678", "", ""},
    };
    for (const Case& c : cases) {
        const QString label = QString::fromUtf8(c.email) + QLatin1Char('/') + QString::fromUtf8(c.password);
        fill(login.emailField(), QString::fromUtf8(c.email));
        fill(login.passwordField(), QString::fromUtf8(c.password));
        // The checks run on the click; processEvents lets the screen apply the results before they
        // are read.
        login.signInButton()->click();
        QApplication::processEvents();
        EXPECT_EQ(login.emailField()->errorText(), QString::fromUtf8(c.emailError)) << label.toStdString();
        EXPECT_EQ(login.passwordField()->errorText(), QString::fromUtf8(c.passwordError)) << label.toStdString();
        const bool valid = !*c.emailError && !*c.passwordError;
        // A valid form reaches the notifier, which has no cloud to ask.
        if (valid) {
            // Waits for the notifier's asynchronous failure; loading must be over by the time the
            // error is set.
            ASSERT_TRUE(test::waitUntil([&] { return login.error().has_value(); })) << label.toStdString();
            EXPECT_EQ(*login.error(), kNoCloud);
            EXPECT_FALSE(login.isLoading());
        }
    }
    // Typing again does not re-check until the next submission.
    fill(login.emailField(), QStringLiteral("x"));
    QApplication::processEvents();
    EXPECT_EQ(login.emailField()->errorText(), QString());
    EXPECT_FALSE(container.read(authProvider).isAuthenticated());
}

TEST_F(AuthScreensTest, RegisterChecksNameEmailAndPassword)
{
    ProviderContainer container;
    RegisterScreen reg(container);
    reg.show();
    struct Case {
        const char* name;
        const char* password;
        const char* nameError;
        const char* passwordError;
    };
    const Case cases[] = {
        {"", "1234567", "Requerido", "Mínimo 8 caracteres"},
        {"   ", "12345678", "", ""},  // blanks pass the check
    };
    fill(reg.emailField(), QStringLiteral("ana"));
    for (const Case& c : cases) {
        fill(reg.nameField(), QString::fromUtf8(c.name));
        fill(reg.passwordField(), QString::fromUtf8(c.password));
        reg.submitButton()->click();
        EXPECT_EQ(reg.nameField()->errorText(), QString::fromUtf8(c.nameError)) << c.name;
        EXPECT_EQ(reg.passwordField()->errorText(), QString::fromUtf8(c.passwordError)) << c.name;
        EXPECT_EQ(reg.emailField()->errorText(), QStringLiteral("Email inválido"));
    }
    // No row was fully valid, so nothing has reached the notifier yet.
    EXPECT_FALSE(reg.error().has_value());
    // An address with an @ makes the form valid and sends it on, where it fails for lack of a
    // cloud, leaving the form shown rather than the done view.
    fill(reg.emailField(), QStringLiteral("ana@x"));
    reg.submitButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return reg.error().has_value(); }));
    EXPECT_EQ(*reg.error(), kNoCloud);
    EXPECT_FALSE(reg.isDone());
    EXPECT_TRUE(reg.formView()->isVisible());
}

TEST_F(AuthScreensTest, ResetIgnoresABlankAddressAndShowsTheFailure)
{
    ProviderContainer container;
    ForgotPasswordScreen forgot(container);
    forgot.show();
    // A blank address is dropped before any call: no loading and no error follow.
    fill(forgot.emailField(), QStringLiteral("   "));
    forgot.sendButton()->click();
    QApplication::processEvents();
    EXPECT_FALSE(forgot.isLoading());
    EXPECT_FALSE(forgot.error().has_value());
    fill(forgot.emailField(), QStringLiteral("sin-arroba"));  // no check on this page
    forgot.sendButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return forgot.error().has_value(); }));
    EXPECT_EQ(*forgot.error(), kNoCloud);
    EXPECT_FALSE(forgot.isSent());
}

TEST_F(AuthScreensTest, GuestButtonLeadsHome)
{
    // With no restored session the router starts on /login.
    startApp();
    auto* login = page<LoginScreen>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/login"));
    // The guest button switches to guest mode, and the router redirects to the home path.
    login->guestButton()->click();
    ASSERT_TRUE(waitFor(QStringLiteral("/")));
    EXPECT_TRUE(app->container().read(authProvider).localMode);
}

TEST_F(AuthScreensTest, GoogleErrorStandsBelowTheButtonOrInsideTheForm)
{
    useCloud();
    ProviderContainer container;
    LoginScreen login(container);
    login.resize(420, 700);
    login.show();
    auto* hint = login.findChild<QLabel*>(QStringLiteral("googleHint"));
    ASSERT_NE(hint, nullptr);  // no Google client id
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(login.emailField()->isVisible());
    // With a cloud the email form starts hidden behind a toggle.
    ASSERT_NE(login.toggleEmailButton(), nullptr);
    EXPECT_EQ(login.toggleEmailButton()->text(), QStringLiteral("Iniciar con email"));

    // Collects the texts of the visible labels named authError; the screen holds more than one
    // such label and shows one at a time.
    auto shownErrors = [&] {
        QStringList texts;
        for (QLabel* l : login.findChildren<QLabel*>(QStringLiteral("authError"))) {
            if (l->isVisible()) {
                texts << l->text();
            }
        }
        return texts;
    };
    login.googleButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return login.error().has_value(); }));
    // Exactly one label shows the error, below the Google button while the email form is hidden.
    EXPECT_EQ(shownErrors(), QStringList{kNoGoogleId});
    EXPECT_FALSE(login.isGoogleLoading());
    // The guest way out stays usable after a failed Google attempt.
    EXPECT_TRUE(login.guestButton()->isEnabled());

    login.toggleEmailButton()->click();
    EXPECT_TRUE(login.emailField()->isVisible());
    EXPECT_EQ(login.toggleEmailButton()->text(), QStringLiteral("Ocultar email"));
    EXPECT_EQ(shownErrors(), QStringList{kNoGoogleId});
    // Inside the form now: above the sign-in button.
    QLabel* shown = nullptr;
    for (QLabel* l : login.findChildren<QLabel*>(QStringLiteral("authError"))) {
        if (l->isVisible()) shown = l;
    }
    ASSERT_NE(shown, nullptr);
    // Compared in the login widget's coordinates: the error's top lies between the password field
    // and the sign-in button.
    EXPECT_LT(shown->mapTo(&login, QPoint(0, 0)).y(), login.signInButton()->mapTo(&login, QPoint(0, 0)).y());
    EXPECT_GT(shown->mapTo(&login, QPoint(0, 0)).y(), login.passwordField()->mapTo(&login, QPoint(0, 0)).y());
}

TEST_F(AuthScreensTest, CloudSignInShowsTheCloudsTextThenTheRedirectLeadsHome)
{
    useCloud();
    startApp();
    auto* login = page<LoginScreen>();
    ASSERT_NE(login, nullptr);
    login->toggleEmailButton()->click();
    // Spaces around the address; the stored email after sign-in shows they are trimmed.
    fill(login->emailField(), QStringLiteral(" ana@example.com "));
    fill(login->passwordField(), QStringLiteral("equivocada"));
    login->signInButton()->click();
    // Loading is set and the button disabled at once on the click, before the cloud answers.
    EXPECT_TRUE(login->isLoading());
    EXPECT_FALSE(login->signInButton()->isEnabled());
    ASSERT_TRUE(test::waitUntil([&] { return login->error().has_value(); }));
    EXPECT_EQ(*login->error(), QStringLiteral("Exception: Invalid login credentials"));
    EXPECT_TRUE(login->signInButton()->isEnabled());
    // A failed sign-in keeps the router on /login.
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/login"));

    fill(login->passwordField(), QStringLiteral("secreta123"));
    login->signInButton()->click();
    // The session event signs the user in, and the router then redirects to home.
    ASSERT_TRUE(waitFor(QStringLiteral("/")));
    EXPECT_EQ(app->container().read(authProvider).email, QStringLiteral("ana@example.com"));
}

TEST_F(AuthScreensTest, SignUpShowsTheDoneViewAndStays)
{
    useCloud();
    cloud->setAutoConfirm(false);  // the cloud mails a confirmation instead of opening a session
    startApp();
    // The login screen's register button leads to /registro.
    page<LoginScreen>()->registerButton()->click();
    ASSERT_TRUE(waitFor(QStringLiteral("/registro")));
    auto* reg = page<RegisterScreen>();
    ASSERT_NE(reg, nullptr);
    fill(reg->nameField(), QStringLiteral("  Bea "));
    fill(reg->emailField(), QStringLiteral("bea@example.com"));
    fill(reg->passwordField(), QStringLiteral("clave-bea"));
    reg->submitButton()->click();
    // Waits for either outcome, so an error ends up in the assertion message rather than in a
    // timeout.
    ASSERT_TRUE(test::waitUntil([&] { return reg->isDone() || reg->error().has_value(); }));
    ASSERT_TRUE(reg->isDone()) << reg->error().value_or(QString()).toStdString();
    EXPECT_TRUE(reg->doneView()->isVisible());
    EXPECT_FALSE(reg->formView()->isVisible());
    const auto user = cloud->user(QStringLiteral("bea@example.com"));
    ASSERT_TRUE(user.has_value());
    // The name reaches the cloud trimmed of its surrounding spaces.
    EXPECT_EQ((*user)["user_metadata"]["name"], "Bea");
    // A sign-up without a session leaves the router where it is until the user goes back to login.
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/registro"));
    reg->toLoginButton()->click();
    EXPECT_TRUE(waitFor(QStringLiteral("/login")));
}

TEST_F(AuthScreensTest, ResetSendsTheMailAndSaysSo)
{
    useCloud();
    ProviderContainer container;
    ForgotPasswordScreen forgot(container);
    forgot.show();
    fill(forgot.emailField(), QStringLiteral(" ana@example.com "));
    forgot.sendButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return forgot.isSent() || forgot.error().has_value(); }));
    EXPECT_TRUE(forgot.isSent());
    EXPECT_TRUE(forgot.sentView()->isVisible());
    EXPECT_FALSE(forgot.emailField()->isVisible());
    // The cloud received the address once, trimmed of its spaces.
    EXPECT_EQ(cloud->recoveryEmails(), QStringList{QStringLiteral("ana@example.com")});
}

// The three pages in both themes: the column keeps to 420 and centres, the title and card stay
// inside the window. PLENORA_SCREENS_DIR, when set, receives the pictures.
TEST_F(AuthScreensTest, PagesLayOutInBothThemes)
{
    useCloud();
    // Pictures are written only when the variable names a directory, which is created if missing.
    const QString out = qEnvironmentVariable("PLENORA_SCREENS_DIR");
    if (!out.isEmpty()) {
        QDir().mkpath(out);
    }
    ProviderContainer container;
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        AppTheme::apply(qApp, b);
        std::vector<std::pair<QString, std::unique_ptr<QWidget>>> pages;
        auto login = std::make_unique<LoginScreen>(container);
        // The email form is opened so the login page is measured with the form shown.
        login->toggleEmailButton()->click();
        pages.emplace_back(QStringLiteral("login"), std::move(login));
        pages.emplace_back(QStringLiteral("register"), std::make_unique<RegisterScreen>(container));
        pages.emplace_back(QStringLiteral("forgot"), std::make_unique<ForgotPasswordScreen>(container));
        for (auto& [name, w] : pages) {
            w->resize(900, 820);
            w->show();
            QApplication::processEvents();
            auto* scaffold = w->findChild<AuthScaffold*>();
            ASSERT_NE(scaffold, nullptr);
            const QRect card(scaffold->card()->mapTo(w.get(), QPoint(0, 0)), scaffold->card()->size());
            // At 900 pixels wide the column is held to kMaxWidth and centred to within one pixel.
            EXPECT_EQ(card.width(), AuthScaffold::kMaxWidth) << name.toStdString();
            EXPECT_NEAR(card.center().x(), w->width() / 2, 1) << name.toStdString();
            EXPECT_TRUE(w->rect().contains(card)) << name.toStdString();
            if (!out.isEmpty()) {
                // A condition that never holds turns waitUntil into a fixed 600 ms wait, letting
                // the title's entrance finish before the grab.
                test::waitUntil([] { return false; }, std::chrono::milliseconds(600));  // the title's entrance
                w->grab().save(QStringLiteral("%1/%2_%3.png").arg(out, name, isDark(b) ? "dark" : "light"));
            }
        }
    }
    // Restores the light theme so later tests do not start in dark.
    AppTheme::apply(qApp, Brightness::light);
}

}  // namespace

namespace {

TEST_F(AuthScreensTest, WithoutASecureStoreTheLoginPageSaysTheSessionIsNotKept)
{
    cloud = std::make_unique<test::FakeCloud>();
    AppConfig::applyRuntime({}, {}, cloud->url().toString(), cloud->anonKey(), {});
    // Runs once with a working store and once with a store whose operations fail.
    for (const bool failing : {false, true}) {
        auto store = std::make_shared<platform::MemorySecureStorage>();
        store->setFailing(failing);
        // A new client each round, initialised on that round's store before it becomes the process
        // client.
        client = std::make_shared<platform::CloudClient>(cloud->url(), cloud->anonKey(), store);
        test::await(client->initialize());
        setProcessCloudClient(client);
        startApp();
        ASSERT_TRUE(waitFor(QStringLiteral("/login")));
        auto* login = page<LoginScreen>();
        ASSERT_NE(login, nullptr);
        auto* notice = login->findChild<QLabel*>(QStringLiteral("sessionNotKeptNotice"));
        // The notice exists only when the secure store fails.
        EXPECT_EQ(notice != nullptr, failing);
        if (notice) {
            EXPECT_TRUE(notice->text().contains(QStringLiteral("volver a iniciar sesión")));
        }
        // Destroyed each round so the next startApp builds a fresh app on the new client.
        app.reset();
    }
}

}  // namespace
