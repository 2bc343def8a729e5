#pragma once

#include "data/tables/study_sessions.h"
#include "platform/async/lifetime_guard.h"
#include "platform/sql/live_query.h"
#include "platform/state/provider.h"
#include "platform/ui/dialogs.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace plenora {

class ActionChip;
class GlassCard;
class LazyColumn;
class StudyPageStack;
class SubPageScaffold;
class ThemedLabel;

namespace platform::ui {
class IconButton;
class FlowLayout;
class SingleFlight;
}

// How many of the user's cards are due, as a tappable card; takes no space while the count
// loads, on an error and at 0.
class DueCardsBanner : public QWidget {
    Q_OBJECT

public:
    DueCardsBanner(platform::ProviderContainer& container, std::function<void()> onTap, QWidget* parent = nullptr);
    // The count shown, or none while hidden.
    std::optional<int> shownCount() const { return count_; }
    QLabel* countLabel() const { return line_; }

private:
    void show(std::optional<int> count);

    std::optional<int> count_;
    QLabel* line_;
};

// The recently studied topics as chips ("Para ti"); takes no space while they load, on an
// error and when there are none. A chip runs the action with its topic.
class StudyRecommendations : public QWidget {
    Q_OBJECT

public:
    StudyRecommendations(platform::ProviderContainer& container, std::function<void(QWidget*, QString)> action,
                         QWidget* parent = nullptr);
    // Reads the topics again.
    void refresh();
    QList<ActionChip*> chips() const { return chips_; }

signals:
    void refreshed();

private:
    QCoro::Task<void> load();
    void present(const QStringList& topics);

    platform::ProviderContainer& container_;
    std::function<void(QWidget*, QString)> action_;
    QWidget* chipBox_;
    platform::ui::FlowLayout* flow_;
    QList<ActionChip*> chips_;
    platform::LifetimeGuard guard_;
};

// The study hub at "/estudio": the user's study sessions with their progress, recent topics,
// the due cards and a new topic. It writes study_sessions itself (nothing is queued for sync) and
// opens the lesson and the review over itself.
class StudyScreen : public QWidget {
    Q_OBJECT

public:
    explicit StudyScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~StudyScreen() override;

    QCoro::Task<void> startNewTopic();
    QCoro::Task<void> createAndLaunchSession(QString topic);
    QCoro::Task<void> continueSession(StudySession session);
    QCoro::Task<void> deleteSession(StudySession session);
    void openReview();

    // One row of the session list made so far (the rows are made as the list scrolls near
    // them), for tests and screenshots.
    struct SessionCard {
        QString sessionId;
        GlassCard* card;
        ThemedLabel* title;
        ThemedLabel* line;
        QWidget* ring;
        platform::ui::IconButton* deleteButton;
        QString endIcon;
    };
    const std::vector<SessionCard>& sessionCards() const { return sessionCards_; }
    const std::vector<StudySession>& sessions() const { return sessions_; }
    bool isEmptyShown() const;
    SubPageScaffold* scaffold() const { return scaffold_; }
    StudyPageStack* pageStack() const { return stack_; }
    DueCardsBanner* dueBanner() const { return banner_; }
    StudyRecommendations* recommendations() const { return recommendations_; }
    GlassCard* newTopicCard() const { return newTopicCard_; }
    QAbstractButton* fab() const { return fab_; }

    // The line under a session's topic.
    static QString sessionLine(const StudySession& session);
    static bool isCompleted(const StudySession& session) { return session.progress() > 99; }

signals:
    void sessionsShown();

private:
    void follow();
    void showSessions();
    QWidget* makeSessionCard(const StudySession& session, bool late);
    void launch(QCoro::Task<void> task);
    static QCoro::Task<void> reportingFailure(QCoro::Task<void> task);
    // A session made by the new-topic dialog.
    struct StartedSession {
        QString id;
        QString topic;
    };
    static QCoro::Task<void> startFrom(platform::ProviderContainer* container, platform::ui::FormAnswer answer,
                                       std::shared_ptr<std::optional<StartedSession>> started);
    // Inserts a new session row for the topic and records the topic; gives the row's id.
    static QCoro::Task<QString> createSession(platform::ProviderContainer* container, QString topic);

    platform::ProviderContainer& container_;
    StudyPageStack* stack_;
    SubPageScaffold* scaffold_;
    DueCardsBanner* banner_;
    StudyRecommendations* recommendations_;
    GlassCard* newTopicCard_;
    QAbstractButton* fab_;
    platform::ui::SingleFlight* starting_;
    LazyColumn* listBox_;
    GlassCard* emptyCard_;
    std::vector<StudySession> sessions_;
    std::vector<SessionCard> sessionCards_;
    std::shared_ptr<platform::sql::LiveQuery<StudySession>> query_;
    std::unique_ptr<QObject> queryContext_;
    platform::LifetimeGuard guard_;
};

}  // namespace plenora
