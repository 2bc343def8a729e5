/*
 * Builds the study hub: recent-topic chips, a due-cards banner, a new-topic card and the user's
 * study sessions as lazily made cards, all as the home of a StudyPageStack so lessons and the
 * review open over it. The session list comes from a live query on study_sessions for the current
 * user, restarted by follow() whenever the user changes; each result redraws the list and reads
 * the topics again. New sessions are inserted by createSession() from the new-topic dialog, a
 * topic chip, the new-topic card or the floating button, and a deletion removes the session's
 * flashcards before the session. The coroutines hold a LifetimeGuard token and stop after an await
 * if the screen is gone.
 */
#include "features/study/study_screen.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "data/database_provider.h"
#include "data/repositories/flashcard_repository.h"
#include "features/auth/auth_notifier.h"
#include "features/recommendations/user_learning_service.h"
#include "features/study/flashcard_review_screen.h"
#include "features/study/study_api_service.h"
#include "features/study/study_lesson_screen.h"
#include "features/study/study_page_stack.h"
#include "platform/async/log_failure.h"
#include "platform/system/clock.h"
#include "platform/system/uuid.h"
#include "platform/ui/brightness.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/single_flight.h"
#include "platform/ui/snack_bar.h"
#include "shared/live_list.h"
#include "shared/widgets/action_chip.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/lavender_fab.h"
#include "shared/widgets/lazy_column.h"
#include "shared/widgets/progress_ring.h"
#include "shared/widgets/scroll_column.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace plenora {

namespace {

// An icon drawn in a colour at a size, as a label.
QLabel* iconLabel(const QString& name, const QColor& color, double size)
{
    auto* label = new QLabel();
    // The pixmap is drawn at twice the size and marked with a device pixel ratio of 2, so it stays
    // sharp on dense screens while the label keeps its logical size.
    QPixmap pm = platform::ui::IconLoader::pixmap(name, color, size, 2.0);
    pm.setDevicePixelRatio(2.0);
    label->setPixmap(pm);
    label->setFixedSize(int(size), int(size));
    return label;
}

QColor mutedInk(const QWidget* w)
{
    // Picks the dark-theme muted ink when the widget is shown in the dark brightness.
    return platform::ui::brightnessOf(w) == Brightness::dark ? AppColors::inkMutedDark : AppColors::inkMuted;
}

// A card row: a leading view, a title over a line, trailing views.
QWidget* cardRow(QWidget* leading, const QString& title, const QString& line, QList<QWidget*> trailing,
                 ThemedLabel** titleOut = nullptr, ThemedLabel** lineOut = nullptr)
{
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    if (leading) {
        layout->addWidget(leading, 0, Qt::AlignVCenter);
    }
    auto* texts = new QWidget();
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* t = new ThemedLabel(title, &AppTypography::titleMedium);
    t->setWordWrap(true);
    auto* l = new ThemedLabel(line, &AppTypography::bodySmall);
    l->setWordWrap(true);
    column->addWidget(t);
    column->addWidget(l);
    layout->addWidget(texts, 1);
    for (QWidget* w : trailing) {
        layout->addWidget(w, 0, Qt::AlignVCenter);
    }
    // The out pointers let a caller keep the labels to change their text later, as the banner does
    // with its line.
    if (titleOut) {
        *titleOut = t;
    }
    if (lineOut) {
        *lineOut = l;
    }
    return row;
}

}  // namespace

// --- due cards ------------------------------------------------------------------------------

DueCardsBanner::DueCardsBanner(platform::ProviderContainer& container, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DueCardsBanner"));
    auto* tile = new QWidget();
    tile->setFixedSize(44, 44);
    tile->setObjectName(QStringLiteral("dueTile"));
    tile->setStyleSheet(QStringLiteral("QWidget#dueTile { background: rgba(201, 184, 232, 128); border-radius: 12px; }"));
    auto* tileLayout = new QVBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(iconLabel(QStringLiteral("style"), AppColors::ink, 24), 0, Qt::AlignCenter);
    ThemedLabel* line = nullptr;
    QWidget* row = cardRow(tile, QStringLiteral("Repaso espaciado"), QString(),
                           {iconLabel(QStringLiteral("arrow_forward_ios"), AppColors::inkMuted, 18)}, nullptr, &line);
    line_ = line;
    auto* card = new GlassCard(row, {.onTap = std::move(onTap), .borderRadius = 20});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    // Starts hidden until the provider gives a count.
    show(std::nullopt);
    container.listen(
        dueFlashcardsCountProvider, this,
        [this](const AsyncValue<int>& value) {
            // A value still loading or in error hides the banner.
            show(value.hasValue() ? std::optional<int>(value.value()) : std::nullopt);
        },
        true);
}

void DueCardsBanner::show(std::optional<int> count)
{
    // Zero or a negative count counts as none: 0 hides the banner and shownCount() gives none,
    // while 3 shows "3 tarjetas pendientes hoy".
    if (count && *count <= 0) {
        count.reset();
    }
    count_ = count;
    if (count) {
        line_->setText(QString::number(*count) + QStringLiteral(" tarjetas pendientes hoy"));
    }
    setVisible(count.has_value());
}

// --- recommendations ------------------------------------------------------------------------

StudyRecommendations::StudyRecommendations(platform::ProviderContainer& container,
                                           std::function<void(QWidget*, QString)> action, QWidget* parent)
    : QWidget(parent), container_(container), action_(std::move(action))
{
    setObjectName(QStringLiteral("StudyRecommendations"));
    auto* box = new QWidget();
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new ThemedLabel(QStringLiteral("Para ti"), &AppTypography::titleMedium));
    column->addWidget(new ThemedLabel(QStringLiteral("Basado en lo que has estudiado"), &AppTypography::bodySmall));
    column->addSpacing(8);
    chipBox_ = new QWidget();
    flow_ = new platform::ui::FlowLayout(chipBox_, 8, 8);
    flow_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(chipBox_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GlassCard(box, {.borderRadius = 20}));
    // Hidden until a load gives at least one topic.
    setVisible(false);
    refresh();
}

void StudyRecommendations::refresh() { platform::logFailure(load(), QStringLiteral("Temas recientes")); }

QCoro::Task<void> StudyRecommendations::load()
{
    // Taken before the await: if the widget is destroyed while the topics load, alive turns false
    // and nothing is touched.
    const platform::LifetimeGuard::Token alive = guard_.token();
    const std::shared_ptr<UserLearningService> service = container_.read(userLearningServiceProvider);
    QStringList topics;
    try {
        topics = co_await service->topStudyTopics();
    } catch (...) {
        topics.clear();
    }
    if (!alive) {
        co_return;
    }
    present(topics);
    emit refreshed();
}

void StudyRecommendations::present(const QStringList& topics)
{
    // Old chips are hidden at once and deleted later, outside any event they may still be
    // handling.
    for (ActionChip* chip : chips_) {
        chip->hide();
        chip->deleteLater();
    }
    chips_.clear();
    for (const QString& topic : topics) {
        auto* chip = new ActionChip(topic, QString(), chipBox_);
        // Each chip captures its own topic for the action.
        connect(chip, &QAbstractButton::clicked, this, [this, topic] { action_(this, topic); });
        flow_->addWidget(chip);
        chips_.append(chip);
    }
    setVisible(!topics.isEmpty());
}

// --- study hub ------------------------------------------------------------------------------

StudyScreen::StudyScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("StudyScreen"));

    const auto [scroll, page, column] = makeScrollColumn(QMargins(16, 8, 16, 96), 16);

    auto* intro = new ThemedLabel(QStringLiteral("Temas, sesiones y progreso"), &AppTypography::bodyMedium);
    column->addWidget(intro);

    starting_ = new platform::ui::SingleFlight(this);
    recommendations_ = new StudyRecommendations(container_, [this](QWidget*, QString topic) {
        // One session a tap: a tap while a session is being made is ignored.
        starting_->run([this, topic] { return createAndLaunchSession(topic); });
    });
    column->addWidget(recommendations_);

    banner_ = new DueCardsBanner(container_, [this] { openReview(); });
    column->addWidget(banner_);

    auto* school = new QWidget();
    school->setFixedSize(44, 44);
    school->setObjectName(QStringLiteral("schoolTile"));
    school->setStyleSheet(QStringLiteral("QWidget#schoolTile { background: rgba(184, 224, 210, 150); border-radius: 12px; }"));
    auto* schoolLayout = new QVBoxLayout(school);
    schoolLayout->setContentsMargins(0, 0, 0, 0);
    schoolLayout->addWidget(iconLabel(QStringLiteral("school"), AppColors::ink, 24), 0, Qt::AlignCenter);
    newTopicCard_ = new GlassCard(cardRow(school, QStringLiteral("¿Qué quieres estudiar hoy?"),
                                          QStringLiteral("Historia, ciencia, idiomas, lo que sea…"),
                                          {iconLabel(QStringLiteral("arrow_forward_ios"), AppColors::inkMuted, 18)}),
                                  {.onTap = [this] { launch(startNewTopic()); }, .borderRadius = 20});
    column->addWidget(newTopicCard_);

    listBox_ = new LazyColumn(12);
    column->addWidget(listBox_);
    auto* emptyText = new ThemedLabel(QStringLiteral("Registra tu primera sesión de estudio"), &AppTypography::bodyMedium);
    emptyText->setWordWrap(true);
    emptyCard_ = new GlassCard(emptyText, {.borderRadius = 16, .shadow = true, .blur = false});
    column->addWidget(emptyCard_);
    column->addStretch(1);

    // The page's floating button: a plus on a lavender tile, a little larger, its shadow lighter.
    auto* fab = new LavenderFab(QStringLiteral("add"), QStringLiteral("Nuevo tema"),
                                {.iconSize = 26, .shadowOpacity = 0.08, .lift = 3});
    fab->setObjectName(QStringLiteral("StudyFab"));
    fab_ = fab;
    connect(fab, &QAbstractButton::clicked, this, [this] { launch(startNewTopic()); });
    scaffold_ = new SubPageScaffold(QStringLiteral("Estudio"), scroll, QStringLiteral("/"),
                                    {.floatingActionButton = fab});

    // The scaffold is the stack's home, so a pushed page covers the whole hub, its app bar and
    // floating button included.
    stack_ = new StudyPageStack(scaffold_);
    connect(stack_, &StudyPageStack::pageClosed, this, [this] {
        // Topics are read again only when the last page closes and the hub shows again; closing a
        // page over another leaves them.
        if (!stack_->top()) {
            recommendations_->refresh();
        }
    });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(stack_);

    // Draws the empty state before the first query result arrives.
    showSessions();
    container_.listen(currentUserIdProvider, this, [this](const QString&) { follow(); });
    follow();
}

StudyScreen::~StudyScreen() = default;

// isHidden reads the card's own flag, so the answer holds even while the screen itself is not
// shown.
bool StudyScreen::isEmptyShown() const { return !emptyCard_->isHidden(); }

// The wrapping task is not awaited; its failures are reported through SingleFlight instead of
// being lost.
void StudyScreen::launch(QCoro::Task<void> task) { reportingFailure(std::move(task)); }

QCoro::Task<void> StudyScreen::reportingFailure(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        // A session that could not be stored or deleted is said.
        platform::ui::SingleFlight::reportFailure(std::current_exception());
    }
}

void StudyScreen::follow()
{
    // Reads the current database and user each time, so a change of user starts a query for the
    // new one.
    AppDatabase* db = container_.read(databaseProvider);
    const QString userId = container_.read(currentUserIdProvider);
    const StudySessionsTable& t = db->studySessions();
    auto q = db->select(t);
    // Newest updates first; ties are ordered by descending row id so the order stays stable.
    q.where(t.userId().equals(userId)).orderBy({t.updatedAt().desc(), t.rowIdDesc()});
    // A new context replaces the old one, so results of the previous user's query stop reaching
    // the list.
    queryContext_ = std::make_unique<QObject>();
    query_ = q.watch();
    // After a read error the page shows the sessions it had.
    showLiveList(*query_, queryContext_.get(), sessions_, OnListError::keep, [this] {
        showSessions();
        emit sessionsShown();
    });
}

QString StudyScreen::sessionLine(const StudySession& session)
{
    // A 25-minute session at progress 100 reads "25 min · Completado"; below 100 it reads "En
    // progreso".
    return QString::number(session.durationMinutes()) + QStringLiteral(" min · ") +
           (isCompleted(session) ? QStringLiteral("Completado") : QStringLiteral("En progreso"));
}

void StudyScreen::showSessions()
{
    // The old records belong to the rows being replaced, so they are cleared before setRows makes
    // new ones.
    sessionCards_.clear();
    // A card per session, made as the list scrolls near it.
    listBox_->setRows(int(sessions_.size()),
                      [this](int index, bool late) { return makeSessionCard(sessions_[size_t(index)], late); });
    listBox_->setVisible(!sessions_.empty());
    emptyCard_->setVisible(sessions_.empty());
    // The topics are read anew whenever the list is drawn again.
    recommendations_->refresh();
}

QWidget* StudyScreen::makeSessionCard(const StudySession& session, bool late)
{
    // Progress is a percentage: 40 fills the ring to 0.4 and labels it "40%".
    const int progress = int(session.progress());
    auto* ring = new ProgressRing(progress / 100.0, 56, AppColors::lavender, QString::number(progress) + QStringLiteral("%"),
                                  false, 6);
    if (late) {
        // The rings made with the list have filled while out of view; this one too.
        ring->skipFirstFill();
    }
    auto* remove = new platform::ui::IconButton(QStringLiteral("delete"), QStringLiteral("Eliminar lección"));
    remove->setIconColor(mutedInk(this));
    const bool completed = isCompleted(session);
    const QString endIcon = completed ? QStringLiteral("trophy") : QStringLiteral("play_arrow");
    QLabel* end = iconLabel(endIcon, completed ? QColor::fromRgba(0xFFE8C547) : AppColors::lavender.darker(130), 26);
    // Completed sessions get a trophy on a disc; others a darker lavender play arrow.
    if (completed) {
        // The butter tone on a small disc, so the trophy reads on the light glass too.
        end->setStyleSheet(QStringLiteral("background: rgba(255, 243, 205, 230); border-radius: 13px;"));
        QPixmap pm = platform::ui::IconLoader::pixmap(endIcon, QColor::fromRgba(0xFFC9A227), 20, 2.0);
        pm.setDevicePixelRatio(2.0);
        end->setPixmap(pm);
        end->setAlignment(Qt::AlignCenter);
    }
    ThemedLabel* title = nullptr;
    ThemedLabel* line = nullptr;
    QWidget* row = cardRow(ring, session.topic(), sessionLine(session), {remove, end}, &title, &line);
    // Plain text, so a topic typed by the user is never read as markup.
    title->setTextFormat(Qt::PlainText);
    // The card and the delete button capture a copy of the session, so they act on the row as it
    // was when the card was made.
    auto* card = new GlassCard(row, {.onTap = [this, session] { launch(continueSession(session)); }, .borderRadius = 20});
    connect(remove, &QAbstractButton::clicked, this, [this, session] { launch(deleteSession(session)); });
    sessionCards_.push_back({session.id(), card, title, line, ring, remove, endIcon});
    return card;
}

QCoro::Task<void> StudyScreen::startNewTopic()
{
    const platform::LifetimeGuard::Token alive = guard_.token();
    // "Empezar" makes the session while the dialog stays open; the lesson opens once it closed.
    auto started = std::make_shared<std::optional<StartedSession>>();
    platform::ProviderContainer* container = &container_;
    QCoro::Task<std::optional<platform::ui::FormAnswer>> dialog = platform::ui::promptText(
        this, QStringLiteral("¿Qué quieres estudiar?"),
        {.hint = QStringLiteral("Ej. astronomía, francés, historia de México…")},
        {{QStringLiteral("Cancelar"), false}, {QStringLiteral("Empezar"), true}},
        [container, started](const platform::ui::FormAnswer& answer) { return startFrom(container, answer, started); });
    co_await std::move(dialog);
    // Nothing opens if the screen is gone or no session was made.
    if (!alive || !*started) {
        co_return;
    }
    stack_->push(new StudyLessonScreen(container_, (*started)->id, (*started)->topic));
}

QCoro::Task<void> StudyScreen::startFrom(platform::ProviderContainer* container, platform::ui::FormAnswer answer,
                                         std::shared_ptr<std::optional<StartedSession>> started)
{
    // The action is the button's value: "Cancelar" carries false and gives up, as does an answer
    // with no text.
    if (!answer.action.toBool() || answer.texts.isEmpty()) {
        co_return;
    }
    // Only the first text is used, trimmed: " francés " becomes "francés", and an all-space entry
    // stops here.
    const QString topic = answer.texts.first().trimmed();
    if (topic.isEmpty()) {
        co_return;
    }
    QCoro::Task<QString> create = createSession(container, topic);
    const QString id = co_await std::move(create);
    *started = StartedSession{id, topic};
}

QCoro::Task<QString> StudyScreen::createSession(platform::ProviderContainer* container, QString topic)
{
    AppDatabase* db = container->read(databaseProvider);
    const QString userId = container->read(currentUserIdProvider);
    const std::shared_ptr<UserLearningService> learning = container->read(userLearningServiceProvider);
    const QString id = platform::uuidV4();
    const QDateTime now = platform::Clock::now();
    // Inserted as "pending" with progress 0 and the current time as its date; the live query then
    // shows it in the list.
    co_await db->insert(db->studySessions(),
                        StudySessionsCompanion::insert(id, userId, now, QStringLiteral("pending"), topic,
                                                       {.progress = qint64(0), .sessionDate = std::optional<QDateTime>(now)}));
    // Recorded only after the insert succeeds; if the insert throws, the topic is not recorded and
    // no id is given.
    co_await learning->recordStudyTopic(topic);
    co_return id;
}

QCoro::Task<void> StudyScreen::createAndLaunchSession(QString topic)
{
    const platform::LifetimeGuard::Token alive = guard_.token();
    QCoro::Task<QString> create = createSession(&container_, topic);
    const QString id = co_await std::move(create);
    // The row stays stored even if the screen went away; only the lesson is not opened.
    if (!alive) {
        co_return;
    }
    stack_->push(new StudyLessonScreen(container_, id, topic));
}

QCoro::Task<void> StudyScreen::continueSession(StudySession session)
{
    // Below 100 the lesson opens again; at 100 or more a congratulation shows instead, matching
    // isCompleted(), which counts progress above 99.
    if (session.progress() < 100) {
        stack_->push(new StudyLessonScreen(container_, session.id(), session.topic()));
        co_return;
    }
    auto* text = new QLabel(StudyApiService::randomCongrats());
    text->setObjectName(QStringLiteral("studyCongratsText"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    co_await platform::ui::Dialog::show(this, QStringLiteral("¡Lección completada!"), text,
                                        {{QStringLiteral("Gracias"), true}});
}

QCoro::Task<void> StudyScreen::deleteSession(StudySession session)
{
    const platform::LifetimeGuard::Token alive = guard_.token();
    const QString topic = session.topic();
    const QString id = session.id();
    const std::optional<bool> confirmed = co_await platform::ui::confirm(
        this, QStringLiteral("Eliminar lección"),
        QStringLiteral("¿Eliminar la lección de «") + topic + QStringLiteral("»? También se borrarán sus tarjetas de repaso."),
        QStringLiteral("Eliminar"), QStringLiteral("Cancelar"));
    // A dismissed dialog gives no answer and "Cancelar" gives false; both keep the session.
    if (!alive || !confirmed || !*confirmed) {
        co_return;
    }
    AppDatabase* db = container_.read(databaseProvider);
    const FlashcardsTable& cards = db->flashcards();
    // The flashcards go first, so none are left pointing at a removed session; if removing them
    // throws, the session stays.
    co_await db->remove(cards, cards.studySessionId().equals(id));
    const StudySessionsTable& sessions = db->studySessions();
    co_await db->remove(sessions, sessions.id().equals(id));
    // Checked again, since the screen may be destroyed while the rows are removed; the list itself
    // updates through the live query.
    if (!alive) {
        co_return;
    }
    platform::ui::SnackBar::show(this, QStringLiteral("Lección «") + topic + QStringLiteral("» eliminada"));
}

// Each tap pushes a new review page over the hub.
void StudyScreen::openReview() { stack_->push(new FlashcardReviewScreen(container_)); }

}  // namespace plenora
