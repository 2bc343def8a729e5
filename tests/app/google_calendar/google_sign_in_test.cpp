/*
 * Drives the app's Google desktop sign-in end to end against the fakes. Each test calls the
 * calendar service or clicks the login screen, and the fake browser replays Google's redirect to
 * the service's loopback listener. Each test then checks one or more of: the consent address, the
 * forms and headers the fake server recorded, the status the browser got, the error text, and
 * whether the listener's port was closed. Table-driven tests run their cases one after another on
 * one fixture, so each iteration first resets whatever browser play, recorded requests or fake
 * replies it depends on.
 */
#include "google_fixture.h"

#include "features/auth/auth_primary_button.h"
#include "features/auth/auth_text_field.h"
#include "features/auth/login_screen.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

using namespace plenora;
using namespace plenora::test;
using nlohmann::json;

namespace {

class GoogleSignInTest : public GoogleFixture {};

// Reads one field of a form-encoded body, percent-decoded, so a code sent as 4%2FCODE-abc compares
// equal to 4/CODE-abc.
QString decodedForm(const QByteArray& body, const QString& name)
{
    return QUrlQuery(QString::fromUtf8(body)).queryItemValue(name, QUrl::FullyDecoded);
}

bool portIsClosed(quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    return !probe.waitForConnected(1000);
}

TEST_F(GoogleSignInTest, TheConsentRunsOnTheLoopbackWithPkceAndGivesTheAccount)
{
    ASSERT_TRUE(await(service().signIn()));
    ASSERT_EQ(browser->opened.size(), 1);

    // The consent address: Google's parameters in their order, a fresh state and verifier.
    const QUrl consentUrl = browser->opened.at(0);
    EXPECT_EQ(consentUrl.path(), QStringLiteral("/o/oauth2/v2/auth"));
    const QUrlQuery consent(consentUrl);
    QStringList names;
    for (const auto& item : consent.queryItems()) {
        names.append(item.first);
    }
    // Checks the order as well as the presence of each parameter, because queryItems keeps the
    // items in the order they appear in the address.
    EXPECT_EQ(names, (QStringList{"client_id", "response_type", "redirect_uri", "scope", "code_challenge",
                                  "code_challenge_method", "state"}));
    EXPECT_EQ(consent.queryItemValue("client_id"), kClientId);
    EXPECT_EQ(consent.queryItemValue("response_type"), "code");
    const QString redirect = consent.queryItemValue("redirect_uri", QUrl::FullyDecoded);
    EXPECT_TRUE(redirect.startsWith("http://localhost:")) << redirect.toStdString();
    EXPECT_EQ(consent.queryItemValue("scope", QUrl::FullyDecoded),
              "email https://www.googleapis.com/auth/userinfo.profile https://www.googleapis.com/auth/calendar "
              "https://www.googleapis.com/auth/calendar.events");
    EXPECT_EQ(consent.queryItemValue("code_challenge_method"), "S256");
    const QString state = consent.queryItemValue("state", QUrl::FullyDecoded);
    // Allows 43 to 128 unreserved characters. The posted verifier is held to the same pattern
    // below.
    const QRegularExpression unreserved(QStringLiteral("^[A-Za-z0-9._~-]{43,128}$"));
    EXPECT_TRUE(unreserved.match(state).hasMatch()) << state.toStdString();

    // The token exchange carries the code, the secret, the same redirect and the verifier whose
    // hash the consent address showed.
    const auto tokenCalls = google.server.requests("POST", "/token");
    ASSERT_EQ(tokenCalls.size(), 1);
    const QByteArray form = tokenCalls.at(0).body;
    EXPECT_EQ(decodedForm(form, "code"), kAuthCode);
    EXPECT_EQ(decodedForm(form, "client_id"), kClientId);
    EXPECT_EQ(decodedForm(form, "client_secret"), kClientSecret);
    // The exchange must repeat the consent's redirect exactly, port included.
    EXPECT_EQ(decodedForm(form, "redirect_uri"), redirect);
    EXPECT_EQ(decodedForm(form, "grant_type"), "authorization_code");
    const QString verifier = decodedForm(form, "code_verifier");
    EXPECT_TRUE(unreserved.match(verifier).hasMatch()) << verifier.toStdString();
    // Recomputes the S256 challenge from the posted verifier, which ties this exchange to that
    // consent address.
    EXPECT_EQ(challengeOf(verifier), consent.queryItemValue("code_challenge"));

    // The profile is read with the new access token.
    const auto profileCalls = google.server.requests("GET", "/oauth2/v2/userinfo");
    ASSERT_EQ(profileCalls.size(), 1);
    EXPECT_EQ(profileCalls.at(0).header("Authorization"), "Bearer " + kAccessToken.toUtf8());
    EXPECT_EQ(service().account(), (GoogleAccount{"1077", "ana@example.com", QStringLiteral("Ana Pérez")}));
    EXPECT_EQ(service().lastError(), std::nullopt);

    // The browser got the success page and the port is closed.
    ASSERT_TRUE(browserAnswered());
    EXPECT_EQ(browser->browserSaw->statusCode, 200);
    EXPECT_TRUE(browser->browserSaw->header("Content-Type")->contains("text/html; charset=utf-8"));
    EXPECT_TRUE(browser->browserSaw->text().contains("<title>Authorization successful.</title>"));
    EXPECT_TRUE(browser->browserSaw->text().contains("Application has successfully obtained access credentials"));
    EXPECT_TRUE(browser->browserSaw->text().contains("This window can be closed now."));
    // By the time signIn has returned, the listener must no longer accept connections on its port.
    EXPECT_TRUE(portIsClosed(QUrl(redirect).port()));

    // Every sign-in asks again, on a new port and with a new state.
    browser->browserSaw.reset();
    ASSERT_TRUE(await(service().signIn()));
    ASSERT_EQ(browser->opened.size(), 2);
    EXPECT_NE(browser->consent(1).queryItemValue("state"), consent.queryItemValue("state"));
    EXPECT_NE(browser->consent(1).queryItemValue("code_challenge"), consent.queryItemValue("code_challenge"));
}

TEST_F(GoogleSignInTest, TheProfileGivesTheAccountOrFailsWithoutAnEmail)
{
    struct Case {
        const char* profile;
        std::optional<GoogleAccount> account;
        const char* error;
    };
    // The first two cases show the fallbacks. Without id the account id comes from sub, and
    // without either it is google-user; a missing name gives an empty one. An empty email fails
    // the same way as a missing email.
    const Case cases[] = {
        {R"({"sub":"sub-9","email":"b@example.com"})", GoogleAccount{"sub-9", "b@example.com", ""}, nullptr},
        {R"({"email":"c@example.com","name":"Cé"})", GoogleAccount{"google-user", "c@example.com", "Cé"}, nullptr},
        {R"({"id":"5","email":""})", std::nullopt, "No se pudo conectar con Google: Google no devolvió el email del usuario."},
        {R"({"id":"5"})", std::nullopt, "No se pudo conectar con Google: Google no devolvió el email del usuario."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        google.setProfile(json::parse(c.profile));
        const bool signedIn = await(service().signIn());
        EXPECT_EQ(signedIn, c.account.has_value());
        EXPECT_EQ(service().account(), c.account);
        // Only the failing cases carry an error text to compare against.
        if (c.error) {
            EXPECT_EQ(service().lastError(), QString::fromUtf8(c.error));
        }
    }
}

TEST_F(GoogleSignInTest, ConsentFailuresAnswerTheBrowserWith500AndCloseTheListener)
{
    struct Case {
        const char* name;
        QByteArray method;
        std::function<QString(const QUrlQuery&)> query;
        const char* error;
        bool exchanges;
    };
    // Builds a redirect query that echoes the consent's real state, so the listener takes the
    // redirect and the failure comes only from the rest of the query.
    const auto withState = [](const QString& rest) {
        return [rest](const QUrlQuery& consent) {
            return "state=" + consent.queryItemValue("state", QUrl::FullyEncoded) + rest;
        };
    };
    const Case cases[] = {
        {"refused", "GET", withState("&error=access_denied"), "Cancelaste el inicio de sesión con Google.", false},
        {"empty code", "GET", withState("&code="),
         "No se pudo conectar con Google: Google no devolvió el código de autorización.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's browser and server, so the last answer and the recorded
        // requests are cleared before each one.
        browser->browserSaw.reset();
        browser->play.method = c.method;
        browser->play.query = c.query;
        google.server.clearRequests();
        EXPECT_FALSE(await(service().signIn()));
        EXPECT_EQ(service().lastError(), QString::fromUtf8(c.error));
        EXPECT_EQ(service().account(), std::nullopt);
        EXPECT_EQ(google.server.requests("POST", "/token").size(), c.exchanges ? 1 : 0);
        ASSERT_TRUE(browserAnswered());
        EXPECT_EQ(browser->browserSaw->statusCode, 500);
        // The failure answer is a bare 500 with no body, unlike the success page.
        EXPECT_TRUE(browser->browserSaw->body.isEmpty());
        // The newest consent is the last entry in opened, so its redirect gives this case's port.
        const QUrl redirect(browser->consent(int(browser->opened.size()) - 1)
                                .queryItemValue("redirect_uri", QUrl::FullyDecoded));
        EXPECT_TRUE(portIsClosed(redirect.port()));
    }
    // The failures must reach the log under both prefixes.
    EXPECT_TRUE(log.contains("GoogleDesktopAuth error: "));
    EXPECT_TRUE(log.contains("Desktop Google auth: "));
}

// Chromium tries [::1] first, and a page or a probe can reach the port before the redirect: the
// listener holds both loopback addresses of its port and takes only its own redirect.
TEST_F(GoogleSignInTest, TheListenerHoldsBothLoopbacksAndTakesOnlyItsOwnRedirect)
{
    {
        QTcpServer probe;
        // A throwaway listen on ::1 with port 0 tells whether the machine has an IPv6 loopback at
        // all. The probe closes when the block ends.
        if (!probe.listen(QHostAddress::LocalHostIPv6, 0)) {
            GTEST_SKIP() << "This machine has no IPv6 loopback (::1), so the listener's second address cannot be "
                            "tried here.";
        }
    }
    std::optional<bool> otherProgramListened;
    // Another listener that tries to take ::1 on the listener's port must fail, which shows the
    // sign-in's listener already holds that address.
    browser->play.onConsent = [&otherProgramListened](quint16 port) {
        QTcpServer other;
        otherProgramListened = other.listen(QHostAddress::LocalHostIPv6, port);
    };
    // The strays and the redirect go to ::1, so the sign-in succeeds only if the listener answers
    // there.
    browser->play.host = QStringLiteral("::1");
    // A 5 s limit keeps a failing run short.
    service().desktopAuth().setConsentTimeout(std::chrono::seconds(5));
    // Each stray misses in its own way: a wrong path, no query, a forged state, a POST with the
    // right state, and the right state on another path. All five must get 404, and none of their
    // codes may be exchanged.
    browser->play.strays = {
        {"GET", "/favicon.ico"},
        {"GET", "/"},
        {"GET", "/?state=forged&code=4%2Fstolen"},
        {"POST", "/?state={state}&code=4%2Fposted"},
        {"GET", "/elsewhere?state={state}&code=4%2Felsewhere"},
    };
    ASSERT_TRUE(await(service().signIn()));
    EXPECT_EQ(otherProgramListened, false);
    EXPECT_EQ(browser->straysSaw, (QList<int>{404, 404, 404, 404, 404}));
    ASSERT_TRUE(browserAnswered());
    EXPECT_EQ(browser->browserSaw->statusCode, 200);
    const auto tokenCalls = google.server.requests("POST", "/token");
    ASSERT_EQ(tokenCalls.size(), 1);
    // Only the real redirect's code reaches the token endpoint.
    EXPECT_EQ(decodedForm(tokenCalls.at(0).body, "code"), kAuthCode);
    EXPECT_EQ(service().account()->email, QStringLiteral("ana@example.com"));

    // Only strays, then nothing: the sign-in waits for its own deadline, not for the first request.
    browser->play.answerConsent = true;
    browser->play.host = QStringLiteral("127.0.0.1");
    // This time the final redirect also carries a forged state, so nothing the browser sends is
    // taken and only the 600 ms consent timeout can end the sign-in.
    browser->play.query = [](const QUrlQuery&) { return QStringLiteral("state=forged&code=4%2Fx"); };
    browser->straysSaw.clear();
    browser->browserSaw.reset();
    service().desktopAuth().setConsentTimeout(std::chrono::milliseconds(600));
    google.server.clearRequests();
    EXPECT_FALSE(await(service().signIn()));
    EXPECT_EQ(service().lastError(),
              "No se pudo conectar con Google: El inicio de sesión con Google no se completó a tiempo.");
    EXPECT_EQ(browser->straysSaw, (QList<int>{404, 404, 404, 404, 404}));
    ASSERT_TRUE(browserAnswered());
    // The forged final redirect gets the same 404 as the strays, and the listener keeps waiting
    // after answering it.
    EXPECT_EQ(browser->browserSaw->statusCode, 404);
    EXPECT_TRUE(google.server.requests("POST", "/token").isEmpty());
}

TEST_F(GoogleSignInTest, ServerSideFailuresBecomeSpanishMessages)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* error;
        int browserStatus;  // 0: the browser never got an answer
    };
    // With no browser the listener is never reached, so status 0 skips the browser check. A token
    // exchange refused with 401 answers the browser 500. A profile read refused after a good
    // exchange still leaves the browser with 200.
    const Case cases[] = {
        {"no browser", [this] { browser->play.openBrowser = false; }, "No se pudo abrir el navegador para Google.", 0},
        {"invalid client",
         [this] { google.setToken(FakeHttpReply::json(R"({"error":"invalid_client","error_description":"x"})", 401)); },
         "Cliente OAuth inválido. Usa un ID de tipo aplicación de escritorio.", 500},
        {"profile refused", [this] { google.setProfile(json::object(), 403); },
         "No se pudo conectar con Google: No se pudo leer el perfil de Google (403).", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the default browser play, a granted token and a valid profile, and
        // then arrange breaks exactly one step.
        browser->play = BrowserPlay{};
        browser->browserSaw.reset();
        google.setToken(FakeGoogle::grantedToken());
        google.setProfile(json::parse(R"({"id":"1","email":"a@b.c"})"));
        c.arrange();
        EXPECT_FALSE(await(service().signIn()));
        EXPECT_EQ(service().lastError(), QString::fromUtf8(c.error));
        if (c.browserStatus) {
            ASSERT_TRUE(browserAnswered());
            EXPECT_EQ(browser->browserSaw->statusCode, c.browserStatus);
        }
    }
}

TEST_F(GoogleSignInTest, WithoutASecretNothingOpensAndAnUnansweredConsentEnds)
{
    // With an empty secret, signIn fails before any consent address is opened, so opened stays
    // empty.
    AppConfig::applyRuntime(kClientId, {}, {}, {}, {});
    EXPECT_FALSE(await(service().signIn()));
    EXPECT_EQ(service().lastError(), "En Windows hace falta GOOGLE_CLIENT_SECRET en config.local.json (cliente OAuth "
                                     "tipo aplicación de escritorio).");
    EXPECT_TRUE(browser->opened.isEmpty());

    AppConfig::applyRuntime(kClientId, kClientSecret, {}, {}, {});
    // The launch reports success, but no redirect ever arrives, so only the 300 ms consent timeout
    // ends the sign-in. The listener's port must still be closed afterwards.
    browser->play.answerConsent = false;
    service().desktopAuth().setConsentTimeout(std::chrono::milliseconds(300));
    EXPECT_FALSE(await(service().signIn()));
    EXPECT_EQ(service().lastError(),
              "No se pudo conectar con Google: El inicio de sesión con Google no se completó a tiempo.");
    const QUrl redirect(browser->consent().queryItemValue("redirect_uri", QUrl::FullyDecoded));
    EXPECT_TRUE(portIsClosed(redirect.port()));
}

// A profile request that never answers ends at its time limit in a Spanish message on the login
// page, whose Google button is free again; nothing stays half signed in.
TEST_F(GoogleSignInTest, AProfileThatNeverComesEndsOnTheLoginPageInSpanish)
{
    // The token exchange gets 5 s but API calls get only 300 ms, so the profile read is the
    // request that times out.
    service().desktopAuth().setRequestLimits({.token = std::chrono::seconds(5), .api = std::chrono::milliseconds(300)});
    {
        // The server's handler reads profileReply under this mutex, so the reply is replaced under
        // the same lock. setProfile cannot add a headers delay, which is why the field is set
        // directly.
        QMutexLocker lock(&google.mutex);
        google.profileReply = FakeHttpReply::json("{}").withHeadersDelay(std::chrono::minutes(5));
    }
    LoginScreen login(*container);
    login.resize(420, 700);
    login.show();
    login.googleButton()->click();
    // A 10 s wait sits far above the 300 ms limit, so if the timeout never fires the test fails
    // instead of hanging.
    ASSERT_TRUE(waitUntil([&] { return login.error().has_value(); }, std::chrono::seconds(10)));
    EXPECT_EQ(login.error(), QStringLiteral("No se pudo conectar con Google: Tiempo de espera agotado: la solicitud a "
                                            "127.0.0.1 no terminó en 300 ms."));
    EXPECT_FALSE(login.isGoogleLoading());
    EXPECT_TRUE(login.googleButton()->isEnabled());
    EXPECT_FALSE(service().account());
    // The timed-out profile read is not repeated.
    EXPECT_EQ(google.server.requests("GET", "/oauth2/v2/userinfo").size(), 1);
}

TEST_F(GoogleSignInTest, CallsAtOnceShareOneConsentAndSignOutKeepsAClientInUse)
{
    // All three tasks are created before any is awaited. All three must succeed from a single
    // consent and a single token exchange.
    QCoro::Task<bool> first = service().signIn();
    QCoro::Task<bool> second = service().signIn();
    QCoro::Task<bool> third = service().signInUnlessSignedIn();
    EXPECT_TRUE(await(std::move(first)));
    EXPECT_TRUE(await(std::move(second)));
    EXPECT_TRUE(await(std::move(third)));
    EXPECT_EQ(browser->opened.size(), 1);
    EXPECT_EQ(google.server.requests("POST", "/token").size(), 1);

    // Signed in already: no new consent.
    EXPECT_TRUE(await(service().signInUnlessSignedIn()));
    EXPECT_EQ(browser->opened.size(), 1);

    // A client handed out before sign-out must keep working after it: signOut clears the account
    // but leaves this client open.
    std::shared_ptr<GoogleAuthorizedClient> inUse = await(service().calendarClient());
    ASSERT_TRUE(inUse);
    await(service().signOut());
    EXPECT_EQ(service().account(), std::nullopt);
    EXPECT_FALSE(inUse->isClosed());
    const platform::HttpResponse still = await(inUse->get(google.server.url("/oauth2/v2/userinfo")));
    EXPECT_EQ(still.statusCode, 200);
}

TEST_F(GoogleSignInTest, AnExpiredTokenIsRenewedWithTheRefreshToken)
{
    ASSERT_TRUE(await(service().signIn()));
    std::shared_ptr<GoogleAuthorizedClient> client = await(service().calendarClient());
    // The renewal answer carries no refresh_token, so the client must keep the one it already had,
    // as the last check shows.
    google.setToken(FakeHttpReply::json(R"({"access_token":"ACCESS-TOKEN-3","expires_in":3599})"));
    google.server.clearRequests();
    // Moving the frozen clock an hour past a 3599 s lifetime expires the access token, so the next
    // request refreshes first.
    platform::Clock::advance(std::chrono::hours(1));
    EXPECT_EQ(await(client->get(google.server.url("/oauth2/v2/userinfo"))).statusCode, 200);
    const auto tokenCalls = google.server.requests("POST", "/token");
    ASSERT_EQ(tokenCalls.size(), 1);
    EXPECT_EQ(decodedForm(tokenCalls.at(0).body, "grant_type"), "refresh_token");
    EXPECT_EQ(decodedForm(tokenCalls.at(0).body, "refresh_token"), kRefreshToken);
    // The request after the refresh carries the new access token.
    EXPECT_EQ(google.server.requests("GET", "/oauth2/v2/userinfo").at(0).header("Authorization"),
              "Bearer ACCESS-TOKEN-3");
    EXPECT_EQ(client->credentials().refreshToken, kRefreshToken);
}

// A token answer's lifetime is held to [0 s, a hundred years] before it becomes a date: one
// below zero is over at once, one beyond any integer is far off but still a date.
TEST_F(GoogleSignInTest, ATokenLifetimeOutOfRangeIsHeldWithinIt)
{
    // A hundred years in seconds: 36,525 days × 86,400 = 3,155,760,000.
    constexpr qint64 kCentury = 36'525LL * 24 * 3600;
    const struct {
        const char* lifetime;
        qint64 secs;
    } cases[] = {{"1e300", kCentury}, {"18446744073709551615", kCentury}, {"-1e300", 0}, {"-50", 0}, {"120.9", 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lifetime);
        google.setToken(FakeHttpReply::json(QByteArray(R"({"access_token":"ACCESS-TOKEN-3","expires_in":)") +
                                            c.lifetime + "}"));
        GoogleCredentials expired;
        expired.accessToken = kAccessToken;
        expired.refreshToken = kRefreshToken;
        // The token expired a minute ago, so the first get refreshes using the case's lifetime.
        expired.expiry = platform::Clock::now().toUTC().addSecs(-60);
        // The client is built directly, outside the service, so only its own refresh path is
        // exercised.
        GoogleAuthorizedClient client(std::make_shared<platform::HttpClient>(), expired, kClientId, kClientSecret,
                                      google.server.url("/token"));
        EXPECT_EQ(await(client.get(google.server.url("/oauth2/v2/userinfo"))).statusCode, 200);
        ASSERT_EQ(client.credentials().accessToken, "ACCESS-TOKEN-3");
        ASSERT_TRUE(client.credentials().expiry.isValid());
        // Compares the seconds from now to the new expiry with the expected lifetime, allowing 2 s
        // either way.
        EXPECT_NEAR(double(platform::Clock::now().toUTC().secsTo(client.credentials().expiry)), double(c.secs), 2.0);
    }
}

TEST_F(GoogleSignInTest, NoTokenCodeOrSecretReachesTheLog)
{
    ASSERT_TRUE(await(service().signIn()));
    // The error description echoes the client secret, so logging the raw token error would expose
    // it.
    google.setToken(FakeHttpReply::json(R"({"error":"invalid_grant","error_description":"CLIENT-SECRET-xyz"})", 400));
    EXPECT_FALSE(await(service().signIn()));
    google.setToken(FakeGoogle::grantedToken());
    // A 500 on the profile makes this sign-in fail after a successful exchange, while the access
    // token is already in hand.
    google.setProfile(json::object(), 500);
    EXPECT_FALSE(await(service().signIn()));
    ASSERT_FALSE(log.lines().isEmpty());
    for (const QString& line : log.lines()) {
        SCOPED_TRACE(line.toStdString());
        // CODE-abc is also checked on its own, so a log line holding the code without its 4/
        // prefix still fails.
        for (const QString& secret : {kClientSecret, kAuthCode, QStringLiteral("CODE-abc"), kAccessToken, kRefreshToken}) {
            EXPECT_FALSE(line.contains(secret));
        }
        // The state and challenge of every consent opened in this test are also banned from the
        // log.
        for (const QUrl& opened : browser->opened) {
            const QUrlQuery q(opened);
            EXPECT_FALSE(line.contains(q.queryItemValue("state", QUrl::FullyDecoded)));
            EXPECT_FALSE(line.contains(q.queryItemValue("code_challenge")));
        }
    }
}

TEST_F(GoogleSignInTest, FriendlyGoogleErrorTable)
{
    // Matching ignores case, as INVALID_CLIENT and The User Denied show, and the Exception: prefix
    // is dropped. access_denied wins when invalid_client appears too. A message with no known key
    // gets the generic Spanish prefix, while a message that is already friendly passes through
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Exception: Google no autorizó el acceso (access_denied).", "Cancelaste el inicio de sesión con Google."},
        {"Exception: The User Denied the request", "Cancelaste el inicio de sesión con Google."},
        {"Exception: INVALID_CLIENT", "Cliente OAuth inválido. Usa un ID de tipo aplicación de escritorio."},
        {"Exception: redirect_uri_mismatch", "URI de redirección incorrecta. El cliente debe ser de escritorio (loopback)."},
        {"Exception: ACCESS_NOT_CONFIGURED", "Activa la API de Google Calendar en Google Cloud Console."},
        {"Exception: project has not been used", "Activa la API de Google Calendar en Google Cloud Console."},
        {"Exception: API disabled", "Activa la API de Google Calendar en Google Cloud Console."},
        {"Exception: access_denied and invalid_client", "Cancelaste el inicio de sesión con Google."},
        {"Exception: No se pudo abrir el navegador para Google.", "No se pudo abrir el navegador para Google."},
        {"Exception: Tiempo agotado", "No se pudo conectar con Google: Tiempo agotado"},
        {"sin prefijo", "No se pudo conectar con Google: sin prefijo"},
    };
    for (const auto& [failure, expected] : cases) {
        EXPECT_EQ(GoogleCalendarService::friendlyGoogleError(QString::fromUtf8(failure)), QString::fromUtf8(expected))
            << failure;
    }
}

TEST_F(GoogleSignInTest, OpenCalendarOpensTheWebPage)
{
    await(service().openCalendar());
    ASSERT_EQ(browser->opened.size(), 1);
    // install() points the calendar web address at the fake server, and FakeBrowser sends no
    // redirect for this path.
    EXPECT_EQ(browser->opened.at(0), google.server.url("/calendar/u/0/r"));
}

// The sign-in page while the consent waits on a redirect that never comes right (the browser
// sent another sign-in's state and got the listener's 404): a visible way to stop waiting, and
// every other way on the page, ends the pending sign-in at once; nothing of it lands later.
TEST_F(GoogleSignInTest, ThePageWaitingOnGoogleCanStopAndEveryOtherWayOnEndsThePendingSignIn)
{
    const struct Case {
        const char* way;
        std::function<void(LoginScreen&)> take;
        AuthStatus after;
    } cases[] = {
        {"stop waiting", [](LoginScreen& login) { login.stopGoogleButton()->click(); }, AuthStatus::unauthenticated},
        {"continue without an account", [](LoginScreen& login) { login.guestButton()->click(); },
         AuthStatus::authenticated},
        {"the e-mail sign-in",
         [](LoginScreen& login) {
             login.emailField()->lineEdit()->setText(QStringLiteral("ana@example.com"));
             login.passwordField()->lineEdit()->setText(QStringLiteral("secreta123"));
             login.signInButton()->click();
         },
         AuthStatus::unauthenticated},
    };
    // Every redirect carries a state no sign-in issued, so the listener answers 404 and the
    // sign-in stays pending until something on the page ends it.
    browser->play.query = [](const QUrlQuery&) { return QStringLiteral("state=otra&code=4%2Fx"); };
    // At 60 s the consent timeout lies far beyond the test's waits, so it cannot be what ends the
    // sign-in.
    service().desktopAuth().setConsentTimeout(std::chrono::seconds(60));
    quint16 port = 0;
    browser->play.onConsent = [&port](quint16 p) { port = p; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // Each case starts signed out, since the guest case leaves the app authenticated.
        container->notifier(authProvider).setAuthState(AppAuthState::signedOut());
        browser->browserSaw.reset();
        LoginScreen login(*container);
        login.resize(420, 760);
        login.show();
        EXPECT_FALSE(login.stopGoogleButton()->isVisible());
        login.googleButton()->click();
        ASSERT_TRUE(browserAnswered());
        EXPECT_EQ(browser->browserSaw->statusCode, 404);
        ASSERT_TRUE(login.isGoogleLoading());
        EXPECT_TRUE(login.stopGoogleButton()->isVisible());
        // While Google is loading, the guest button stays enabled, so the other ways remain
        // reachable.
        EXPECT_TRUE(login.guestButton()->isEnabled());

        c.take(login);
        EXPECT_FALSE(login.isGoogleLoading());
        EXPECT_FALSE(login.stopGoogleButton()->isVisible());
        EXPECT_TRUE(login.googleButton()->isEnabled());
        // The sign-in itself has ended, and its port is closed: no later redirect is taken.
        EXPECT_TRUE(waitUntil([this] { return !service().desktopAuth().signInInFlight(); },
                              std::chrono::seconds(3)));
        EXPECT_TRUE(portIsClosed(port));
        // Continuing as guest authenticates the app, while stopping and the e-mail attempt leave
        // it unauthenticated.
        EXPECT_TRUE(waitUntil([&] { return container->read(authProvider).status == c.after; }));
        EXPECT_FALSE(service().account().has_value());
        // Ending the wait must not show a Google error on the page.
        EXPECT_FALSE(login.error().has_value() && login.error()->contains(QStringLiteral("Google")))
            << login.error().value_or(QString()).toStdString();
    }
    // Google can be tried again from the same page once it stopped waiting.
    container->notifier(authProvider).setAuthState(AppAuthState::signedOut());
    browser->browserSaw.reset();
    LoginScreen login(*container);
    login.show();
    login.googleButton()->click();
    ASSERT_TRUE(browserAnswered());
    // Stopping right after the 404 answer frees the Google button for a retry on the same screen.
    login.stopGoogleButton()->click();
    // Restores the default query, so the next redirect echoes the real state and the second click
    // signs in.
    browser->play.query = BrowserPlay().query;
    login.googleButton()->click();
    EXPECT_TRUE(waitUntil([&] { return container->read(authProvider).status == AuthStatus::authenticated; }));
    EXPECT_EQ(container->read(authProvider).email, QStringLiteral("ana@example.com"));
}

}  // namespace
