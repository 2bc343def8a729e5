/*
 * Holds the app's account state and moves it between signed-out, guest, Google and cloud shapes.
 * build takes the repository and the container and subscribes to the cloud's session events. It
 * then uses the state AuthBootstrap restored, if any, and otherwise the current cloud session.
 * Cloud sign-in and sign-up change the state only through the listener, which also keeps the
 * cloud_session_open flag and posts notices when a session is lost. Guest and Google modes are set
 * here directly and saved through AuthBootstrap. The googleAttempt_ counter lets
 * cancelGoogleSignIn void a Google sign-in that is still waiting.
 */
#include "features/auth/auth_notifier.h"

#include "core/config/app_config.h"
#include "core/notices/app_notices.h"
#include "features/auth/auth_bootstrap.h"
#include "features/auth/auth_repository.h"
#include "features/google_calendar/google_calendar_service.h"
#include "features/google_calendar/google_calendar_sync.h"
#include "platform/system/failure.h"

namespace plenora {

// The name comes from the metadata's "name" key only when it holds a JSON string. An empty email
// becomes none, and the user counts as confirmed when emailConfirmedAt is non-empty.
AppAuthState AuthNotifier::cloudState(const platform::CloudUser& user)
{
    std::optional<QString> name;
    if (user.userMetadata.is_object()) {
        auto it = user.userMetadata.find("name");
        if (it != user.userMetadata.end() && it->is_string()) {
            name = QString::fromStdString(it->get<std::string>());
        }
    }
    std::optional<QString> email;
    if (!user.email.isEmpty()) {
        email = user.email;
    }
    return AppAuthState::cloud(user.id, email, name, !user.emailConfirmedAt.isEmpty());
}

AppAuthState AuthNotifier::build(platform::Ref& ref)
{
    // repository_ and container_ must be set before listening and before resolveInitial, since
    // both use them.
    repository_ = ref.read(authRepositoryProvider);
    container_ = &ref.container();
    listenAuthChanges();
    // A restored guest or Google mode wins over looking up a cloud session.
    if (auto initial = AuthBootstrap::takeInitialState()) {
        return *initial;
    }
    return resolveInitial();
}

AppAuthState AuthNotifier::resolveInitial()
{
    // Without Supabase config, a repository or a client, there is no session to ask for.
    if (!AppConfig::hasSupabase() || !repository_ || !repository_->hasClient()) {
        return AppAuthState::signedOut();
    }
    const auto session = repository_->currentSession();
    return session ? cloudState(session->user) : AppAuthState::signedOut();
}

void AuthNotifier::listenAuthChanges()
{
    if (!AppConfig::hasSupabase() || !repository_) {
        return;
    }
    // An event carrying a session marks the flag open and switches to the cloud shape. An event
    // without one closes the flag and, unless in local mode, signs out.
    repository_->listen(context_.get(), [this](const platform::CloudAuthEvent& event) {
        if (event.session) {
            AuthBootstrap::setCloudSessionOpen(true);
            setState(cloudState(event.session->user));
            return;
        }
        // The flag is read before it is cleared, so the notice can tell whether the last run ended
        // signed in.
        const bool wasOpen = AuthBootstrap::cloudSessionWasOpen();
        AuthBootstrap::setCloudSessionOpen(false);
        // In local mode a lost cloud session posts nothing and leaves the state alone.
        if (!state().localMode) {
            // Said before the sign-in page comes up, so that it finds the notice.
            if (event.sessionRefused) {
                AppNotices::instance().post(QStringLiteral(
                    "Tu sesión en la nube terminó: la nube ya no la acepta. Vuelve a iniciar sesión para seguir "
                    "sincronizando; tus datos siguen en este equipo."));
            } else if (wasOpen && event.change == platform::CloudAuthChange::initialSession &&
                       !repository_->sessionStoreUnavailable()) {
                // The last run ended signed in, and the secure store gave no session back (a
                // store that could not be read at all is said by the sign-in page itself).
                AppNotices::instance().post(QStringLiteral(
                    "No se recuperó tu sesión en la nube: el llavero del sistema no la guardó o no dejó leerla. "
                    "Vuelve a iniciar sesión; tus datos siguen en este equipo."));
            }
            setState(AppAuthState::signedOut());
        }
    });
}

namespace {

// A session the secure store could not keep is said once, where the user lands after signing in;
// a store already known unusable before (the sign-in page says so) is not said again.
void sayWhenSessionNotKept(const AuthRepository& repository, bool knownBefore)
{
    // For example, if the store was fine before sign-in, unusable after it, and a session exists,
    // the notice is posted once as a snack bar.
    if (!knownBefore && repository.sessionStoreUnavailable() && repository.currentSession()) {
        AppNotices::instance().post(
            QStringLiteral("Tu sesión no se guardará en este equipo: no hay un llavero del sistema desbloqueado donde "
                           "guardarla con seguridad. Al cerrar Plenora tendrás que volver a iniciar sesión."),
            AppNotices::Place::snackBar);
    }
}

}  // namespace

QCoro::Task<std::optional<QString>> AuthNotifier::signIn(QString email, QString password)
{
    // Holds its own reference to the repository across the awaits below.
    std::shared_ptr<AuthRepository> repository = repository_;
    // Taken before signing in, so a store failure first found by this sign-in can be told apart
    // from one already known.
    const bool knownBefore = repository->sessionStoreUnavailable();
    try {
        co_await repository->signIn(email, password);
        // Clears any saved guest or Google mode, so the next load does not restore it over the
        // cloud session.
        co_await AuthBootstrap::clear();
    } catch (...) {
        // On failure the exception becomes its text and no session notice is considered.
        co_return failureText(std::current_exception());
    }
    sayWhenSessionNotKept(*repository, knownBefore);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> AuthNotifier::signUp(QString name, QString email, QString password)
{
    std::shared_ptr<AuthRepository> repository = repository_;
    const bool knownBefore = repository->sessionStoreUnavailable();
    try {
        co_await repository->signUp(email, name, password);
    } catch (...) {
        co_return failureText(std::current_exception());
    }
    sayWhenSessionNotKept(*repository, knownBefore);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> AuthNotifier::resetPassword(QString email)
{
    try {
        co_await repository_->resetPassword(email);
    } catch (...) {
        co_return failureText(std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<void> AuthNotifier::continueAsGuest()
{
    co_await AuthBootstrap::saveGuest();
    setState(AppAuthState::guest());
}

QCoro::Task<std::optional<QString>> AuthNotifier::signInWithGoogle()
{
    // Both config checks run before Google is contacted at all.
    if (AppConfig::effectiveGoogleClientId().isEmpty()) {
        co_return QStringLiteral("Falta GOOGLE_CLIENT_ID. Copia config.local.json.example a config.local.json con tu ID "
                                 "de OAuth de Google Cloud.");
    }
    if (!AppConfig::hasGoogleDesktop()) {
        co_return QStringLiteral("En Windows también necesitas GOOGLE_CLIENT_SECRET en config.local.json (cliente "
                                 "OAuth tipo aplicación de escritorio).");
    }
    std::shared_ptr<GoogleCalendarService> google = container_->read(googleCalendarServiceProvider);
    // If cancelGoogleSignIn bumps the counter during the await, the result is dropped. For
    // example, 3 is snapshotted, a cancel makes it 4, and none is returned.
    const quint64 attempt = googleAttempt_;
    const bool signedIn = co_await google->signIn();
    if (attempt != googleAttempt_) {
        // Cancelled meanwhile: the user has gone another way (or chose to stop waiting).
        co_return std::nullopt;
    }
    if (!signedIn) {
        co_return google->lastError().value_or(
            QStringLiteral("No se pudo conectar con Google. Revisa tu ID de cliente OAuth (tipo aplicación de "
                           "escritorio) en Google Cloud Console."));
    }
    const auto account = google->account();
    if (!account) {
        co_return QStringLiteral("No se obtuvo la cuenta de Google.");
    }
    // The mode is saved before the state changes, and calendar sync starts only once the state is
    // Google.
    co_await AuthBootstrap::saveGoogle(account->email, account->id);
    setState(AppAuthState::google(account->id, account->email, account->name));
    co_await container_->notifier(googleCalendarSyncProvider).connectAndSync();
    co_return std::nullopt;
}

void AuthNotifier::cancelGoogleSignIn()
{
    // The counter moves first, so the waiting attempt sees the cancel even when no Google service
    // is configured.
    ++googleAttempt_;
    if (AppConfig::hasGoogle()) {
        container_->read(googleCalendarServiceProvider)->cancelSignIn();
    }
}

QCoro::Task<void> AuthNotifier::signOut()
{
    // The stored mode is cleared first, then Google and the cloud are signed out, and the state is
    // set last.
    co_await AuthBootstrap::clear();
    if (AppConfig::hasGoogle()) {
        std::shared_ptr<GoogleCalendarService> google = container_->read(googleCalendarServiceProvider);
        co_await google->signOut();
    }
    std::shared_ptr<AuthRepository> repository = repository_;
    co_await repository->signOut();
    setState(AppAuthState::signedOut());
}

}  // namespace plenora
