/*
 * Builds the sign-in page. It offers a Google button, an e-mail and password form that shows only
 * when the user asks for it or when there is no Supabase, a guest link, and notices taken from
 * AppNotices. E-mail sign-in runs through AuthSubmit, and the guest route through a plain
 * SingleFlight. Google sign-in is a coroutine tracked by googleWaiting_ and an attempt counter, so
 * a stopped or replaced attempt's answer is dropped. refresh derives the form's visibility, where
 * the error shows, the spinner and the toggle's text from showEmail_, error_ and the running
 * state. Starting the e-mail or guest route ends a pending Google wait first.
 */
#include "features/auth/login_screen.h"

#include "core/config/app_config.h"
#include "core/notices/app_notices.h"
#include "core/theme/themed_label.h"
#include "features/auth/auth_notifier.h"
#include "features/auth/auth_primary_button.h"
#include "features/auth/auth_repository.h"
#include "features/auth/auth_scaffold.h"
#include "features/auth/auth_submit.h"
#include "features/auth/auth_text_field.h"
#include "platform/cloud/cloud_client.h"
#include "platform/ui/icon_loader.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace plenora {

namespace {

// "Continuar con Google": an outlined pill, full width and 48 high, with the "G" glyph, or a
// spinner while the sign-in runs.
class GoogleButton : public QAbstractButton {
public:
    // spin_ loops from 0 to 1 every 900 ms without end. Each step repaints, and paintEvent uses
    // the value as the spinner's phase.
    GoogleButton()
    {
        setObjectName(QStringLiteral("googleButton"));
        setText(QStringLiteral("Continuar con Google"));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(48);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        spin_.setStartValue(0.0);
        spin_.setEndValue(1.0);
        spin_.setDuration(900);
        spin_.setLoopCount(-1);
        connect(&spin_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    // Disabling the button while loading stops further clicks and dims the painted colours through
    // isEnabled.
    void setLoading(bool loading)
    {
        loading_ = loading;
        setEnabled(!loading);
        loading ? spin_.start() : spin_.stop();
        update();
    }
    bool isLoading() const { return loading_; }

    QSize sizeHint() const override { return {280, 48}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Brightness b = platform::ui::brightnessOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor fg = isEnabled() ? AppTypography::text(b) : AppTypography::mutedText(b);
        // The half-pixel inset puts the 1-pixel outline on pixel centres, so it is not cut off at
        // the edges.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        // A radius of half the height turns the ends into semicircles.
        shape.addRoundedRect(r, r.height() / 2, r.height() / 2);
        if (isDown() || underMouse()) {
            // Hovering tints the button with 15% lavender and pressing with 30%.
            p.fillPath(shape, AppColors::withAlpha(AppColors::lavender, isDown() ? 0.3 : 0.15));
        }
        p.setPen(QPen(AppColors::withAlpha(AppTypography::mutedText(b), 0.6), 1));
        p.drawPath(shape);

        const TextStyle style = AppTypography::labelLarge(b);
        const QFontMetricsF fm(style.font());
        // The leading mark (an 18 spinner or a 28 glyph), the gap of 8 and the text are centred as
        // one group. For example, text 150 wide on a 280 button without loading gives a total of
        // 186 and x = 47.
        const double lead = loading_ ? 18 : 28;
        const double gap = 8;
        const double total = lead + gap + fm.horizontalAdvance(text());
        const double x = (QAbstractButton::width() - total) / 2;
        const QRectF leadRect(x, (height() - lead) / 2, lead, lead);
        if (loading_) {
            paintBusySpinner(p, leadRect, fg, 2, spin_.currentValue().toDouble());
        } else {
            platform::ui::IconLoader::paint(p, leadRect, QStringLiteral("g_mobiledata"), fg);
        }
        p.setPen(fg);
        p.setFont(style.font());
        // The text box is 2 wider than the measured advance.
        p.drawText(QRectF(x + lead + gap, 0, fm.horizontalAdvance(text()) + 2, height()),
                   Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    bool loading_ = false;
    QVariantAnimation spin_;
};

// Wraps child in a box with the given top and bottom margins, so a widget and its spacing can be
// hidden together.
QWidget* spaced(QWidget* child, int above, int below = 0)
{
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, above, 0, below);
    l->setSpacing(0);
    l->addWidget(child);
    return box;
}

}  // namespace

// Both runners are parented to the page. runningChanged drives refresh, so the sign-in button's
// spinner follows the e-mail request.
LoginScreen::LoginScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), emailSubmit_(new AuthSubmit(this)),
      guestSubmit_(new platform::ui::SingleFlight(this))
{
    connect(emailSubmit_, &AuthSubmit::runningChanged, this, &LoginScreen::refresh);
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    notice_ = new ThemedLabel(QString(), [](Brightness b) { return AppTypography::bodyMedium(b); });
    notice_->setObjectName(QStringLiteral("loginNotice"));
    notice_->setWordWrap(true);
    notice_->setAlignment(Qt::AlignCenter);
    // The box stays hidden until takeNotices puts text in it.
    noticeBox_ = spaced(notice_, 0, 16);
    noticeBox_->hide();
    col->addWidget(noticeBox_);

    google_ = new GoogleButton;
    connect(google_, &QAbstractButton::clicked, this, [this] { signInWithGoogle(); });
    col->addWidget(google_);
    // While the consent runs in the browser: what to do there, and the way to stop waiting.
    auto* waiting = new QWidget;
    auto* waitCol = new QVBoxLayout(waiting);
    waitCol->setContentsMargins(0, 8, 0, 0);
    waitCol->setSpacing(0);
    auto* waitHint = new ThemedLabel(QStringLiteral("Termina el inicio de sesión en la ventana del navegador que se abrió."),
                                     [](Brightness b) { return AppTypography::bodySmall(b); });
    waitHint->setObjectName(QStringLiteral("googleWaitHint"));
    waitHint->setAlignment(Qt::AlignCenter);
    waitHint->setWordWrap(true);
    waitCol->addWidget(waitHint);
    stopGoogle_ = AuthScaffold::textButton(QStringLiteral("Dejar de esperar a Google"));
    stopGoogle_->setObjectName(QStringLiteral("stopGoogleButton"));
    connect(stopGoogle_, &QPushButton::clicked, this, [this] { stopWaitingForGoogle(); });
    waitCol->addWidget(stopGoogle_, 0, Qt::AlignHCenter);
    stopGoogleBox_ = waiting;
    stopGoogleBox_->hide();
    col->addWidget(stopGoogleBox_);

    // The hint appears only when no Google client id is configured. The Google button is shown
    // either way.
    if (AppConfig::effectiveGoogleClientId().isEmpty()) {
        auto* hint = new ThemedLabel(
            QStringLiteral("Para Google: crea config.local.json con GOOGLE_CLIENT_ID (OAuth tipo escritorio en Google Cloud)."),
            [](Brightness b) { return AppTypography::bodySmall(b); });
        hint->setObjectName(QStringLiteral("googleHint"));
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(true);
        col->addWidget(spaced(hint, 8));
    }

    emailForm_ = new QWidget;
    auto* form = new QVBoxLayout(emailForm_);
    form->setContentsMargins(0, 16, 0, 0);
    form->setSpacing(0);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: rgba(138, 132, 148, 90); border: none;"));
    form->addWidget(divider);
    form->addSpacing(8);
    // The validators run only when submitEmail asks for them.
    email_ = new AuthTextField(QStringLiteral("Email"), false, AuthKeyboard::email, auth_validators::email);
    password_ = new AuthTextField(QStringLiteral("Contraseña"), true, AuthKeyboard::text, auth_validators::password);
    form->addWidget(email_);
    form->addWidget(password_);
    formError_ = AuthScaffold::errorLabel();
    // The form's error sits between the password field and the sign-in button.
    formErrorBox_ = spaced(formError_, 0, 12);
    form->addWidget(formErrorBox_);
    signIn_ = new AuthPrimaryButton(QStringLiteral("Iniciar sesión"), [this] { submitEmail(); });
    signIn_->setObjectName(QStringLiteral("signInButton"));
    form->addWidget(signIn_);
    forgot_ = AuthScaffold::textButton(QStringLiteral("¿Olvidaste tu contraseña?"));
    forgot_->setObjectName(QStringLiteral("forgotButton"));
    connect(forgot_, &QPushButton::clicked, this,
            [this] { AuthScaffold::goTo(this, container_, QStringLiteral("/recuperar")); });
    form->addWidget(forgot_, 0, Qt::AlignHCenter);
    connect(email_, &AuthTextField::submitted, this, [this] { submitEmail(); });
    connect(password_, &AuthTextField::submitted, this, [this] { submitEmail(); });
    col->addWidget(emailForm_);

    // Without a secure store (no keychain on this desktop) a cloud session is never written
    // anywhere else, so it ends with the program: say so once, here.
    if (AppConfig::hasSupabase()) {
        // Read once, when the page is built.
        const auto client = container_.read(supabaseClientProvider);
        if (client && client->sessionStoreUnavailable()) {
            auto* notice = new ThemedLabel(
                QStringLiteral("En este equipo no se puede guardar la sesión de forma segura: al cerrar Plenora "
                               "tendrás que volver a iniciar sesión."),
                [](Brightness b) { return AppTypography::bodySmall(b); });
            notice->setObjectName(QStringLiteral("sessionNotKeptNotice"));
            notice->setAlignment(Qt::AlignCenter);
            notice->setWordWrap(true);
            col->addWidget(spaced(notice, 12));
        }
    }

    // The bottom error shows when the e-mail form is hidden, so a Google failure still appears on
    // the page.
    bottomError_ = AuthScaffold::errorLabel(Qt::AlignCenter);
    bottomErrorBox_ = spaced(bottomError_, 12);
    col->addWidget(bottomErrorBox_);

    auto* footer = new QWidget;
    auto* foot = new QVBoxLayout(footer);
    foot->setContentsMargins(0, 0, 0, 0);
    foot->setSpacing(0);
    // Register and the toggle exist only with Supabase. Without it the form always shows, and
    // refresh checks toggleEmail_ for null.
    if (AppConfig::hasSupabase()) {
        register_ = AuthScaffold::textButton(QStringLiteral("Crear cuenta con email"));
        register_->setObjectName(QStringLiteral("registerButton"));
        connect(register_, &QPushButton::clicked, this,
                [this] { AuthScaffold::goTo(this, container_, QStringLiteral("/registro")); });
        foot->addWidget(register_, 0, Qt::AlignHCenter);
        toggleEmail_ = AuthScaffold::textButton(QStringLiteral("Iniciar con email"));
        toggleEmail_->setObjectName(QStringLiteral("toggleEmailButton"));
        connect(toggleEmail_, &QPushButton::clicked, this, [this] { setShowEmail(!showEmail_); });
        foot->addWidget(toggleEmail_, 0, Qt::AlignHCenter);
    }
    guest_ = AuthScaffold::textButton(QStringLiteral("Continuar sin cuenta (modo local)"));
    guest_->setObjectName(QStringLiteral("guestButton"));
    connect(guest_, &QPushButton::clicked, this, [this] { continueAsGuest(); });
    foot->addWidget(guest_, 0, Qt::AlignHCenter);

    scaffold_ = new AuthScaffold(QStringLiteral("Bienvenida"), QStringLiteral("Conecta tu cuenta y sincroniza tu agenda"),
                                 content, footer);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    // refresh sets the initial visibility. takeNotices shows notices posted before this page
    // existed, and the connection catches later ones.
    refresh();
    takeNotices();
    connect(&AppNotices::instance(), &AppNotices::posted, this, &LoginScreen::takeNotices);
}

LoginScreen::~LoginScreen()
{
    // A page destroyed while Google is pending cancels that sign-in at the notifier.
    if (googleWaiting_) {
        container_.notifier(authProvider).cancelGoogleSignIn();
    }
}

void LoginScreen::takeNotices()
{
    // Pending notices are added to the text already shown, with a blank line between them; for
    // example, "A" plus ["B", "C"] becomes "A\n\nB\n\nC".
    const QStringList notices = AppNotices::instance().takeForSignInPage();
    if (notices.isEmpty()) {
        return;
    }
    QStringList shown;
    if (!notice_->text().isEmpty()) {
        shown.append(notice_->text());
    }
    shown.append(notices);
    notice_->setText(shown.join(QStringLiteral("\n\n")));
    noticeBox_->setVisible(true);
}

bool LoginScreen::emailFormShown() const
{
    // Without Supabase the form always shows, whatever showEmail_ says.
    return showEmail_ || !AppConfig::hasSupabase();
}

void LoginScreen::setShowEmail(bool show)
{
    showEmail_ = show;
    refresh();
}

void LoginScreen::setError(std::optional<QString> error)
{
    error_ = std::move(error);
    refresh();
}

bool LoginScreen::isLoading() const { return emailSubmit_->isRunning(); }

bool LoginScreen::isGoogleLoading() const { return googleWaiting_; }

void LoginScreen::refresh()
{
    const bool form = emailFormShown();
    const QString text = error_.value_or(QString());
    emailForm_->setVisible(form);
    formError_->setText(text);
    // Both labels get the same text, but only one box shows: the form's own box when the form is
    // visible, the bottom one otherwise.
    formErrorBox_->setVisible(form && error_.has_value());
    bottomError_->setText(text);
    bottomErrorBox_->setVisible(!form && error_.has_value());
    signIn_->setLoading(isLoading());
    if (toggleEmail_) {
        toggleEmail_->setText(showEmail_ ? QStringLiteral("Ocultar email") : QStringLiteral("Iniciar con email"));
    }
}

void LoginScreen::submitEmail()
{
    if (isLoading()) {
        return;
    }
    // Both checks run before the test, so both fields show their messages at once instead of
    // stopping at the first failure.
    const bool emailOk = email_->validate();
    const bool passwordOk = password_->validate();
    if (!emailOk || !passwordOk) {
        return;
    }
    setError(std::nullopt);
    stopWaitingForGoogle();  // the other way in ends the pending one
    AuthNotifier* auth = &container_.notifier(authProvider);
    // The e-mail is trimmed and the password is sent exactly as typed.
    emailSubmit_->start([auth, email = email_->text().trimmed(), password = password_->text()] {
        return auth->signIn(email, password);
    }, [this](const std::optional<QString>& answer) { setError(answer); });
}

void LoginScreen::signInWithGoogle()
{
    if (isGoogleLoading()) {
        return;
    }
    setError(std::nullopt);
    setGoogleWaiting(true);
    // The pre-incremented counter gives this run its own attempt number, which runGoogle compares
    // when the answer arrives.
    runGoogle(QPointer<LoginScreen>(this), &container_.notifier(authProvider), ++googleAttempt_);
}

QCoro::Task<void> LoginScreen::runGoogle(QPointer<LoginScreen> self, AuthNotifier* auth, quint64 attempt)
{
    // The notifier pointer is used after the await, so the container's notifier has to outlive the
    // sign-in.
    const std::optional<QString> answer = co_await auth->signInWithGoogle();
    // A page gone, or one that stopped waiting on this attempt, takes no answer from it.
    if (!self || self->googleAttempt_ != attempt) {
        co_return;
    }
    // Only the latest attempt, on a page that still exists, clears the wait and shows its answer
    // (none clears the error).
    self->setGoogleWaiting(false);
    self->setError(answer);
}

void LoginScreen::setGoogleWaiting(bool waiting)
{
    googleWaiting_ = waiting;
    // google_ is created as a GoogleButton in the constructor and stored under its base type.
    static_cast<GoogleButton*>(google_)->setLoading(waiting);
    stopGoogleBox_->setVisible(waiting);
    refresh();
}

void LoginScreen::stopWaitingForGoogle()
{
    if (!googleWaiting_) {
        return;
    }
    // The counter goes up before the cancel, so the cancelled attempt's answer fails the attempt
    // check in runGoogle and leaves the page alone. For example, attempt 3 running, stop raises
    // the counter to 4, and 3's answer is dropped.
    ++googleAttempt_;
    container_.notifier(authProvider).cancelGoogleSignIn();
    setGoogleWaiting(false);
}

void LoginScreen::continueAsGuest()
{
    stopWaitingForGoogle();  // the other way on ends the pending sign-in
    AuthNotifier* auth = &container_.notifier(authProvider);
    // The guest route's result is not shown on this page.
    guestSubmit_->run([auth] { return auth->continueAsGuest(); });
}

}  // namespace plenora
