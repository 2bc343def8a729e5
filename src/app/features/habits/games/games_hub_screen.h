#pragma once

#include "platform/state/provider.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <vector>

class QStackedWidget;
class QTabBar;

namespace plenora {

class GlassCard;
class ShellBackHeader;

// One game card of the hub.
struct GameItem {
    QString title;
    QString subtitle;
    QString icon;
    QColor accent;
    QString route;
};

// The cards of each tab: "Memoria", "Lógica", "Hábitos".
const std::vector<std::vector<GameItem>>& gameItemsByTab();
const QStringList& gameTabTitles();

// One card per item, in a scrolling list; a tap pushes the item's route over the hub.
class GameList : public QWidget {
    Q_OBJECT
public:
    GameList(platform::ProviderContainer& container, const std::vector<GameItem>& items, QWidget* parent = nullptr);
    const QList<GlassCard*>& cards() const { return cards_; }

private:
    QList<GlassCard*> cards_;
};

// The tabs' state: the selected tab, changed by a tap on the bar or by a horizontal drag over
// the lists.
class GamesHubScreenState : public QObject {
    Q_OBJECT
public:
    explicit GamesHubScreenState(QObject* parent = nullptr) : QObject(parent) {}
    static constexpr int kTabs = 3;
    int index() const { return index_; }
    void setIndex(int index);
    // A horizontal drag of dx pixels: far enough (kSwipe) moves one tab toward it.
    bool swipe(double dx);

    static constexpr double kSwipe = 48;

signals:
    void indexChanged(int index);

private:
    int index_ = 0;
};

// "Entrena tu mente": the games hub of the habits section.
class GamesHubScreen : public QWidget {
    Q_OBJECT

public:
    explicit GamesHubScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);

    GamesHubScreenState* tabs() const { return tabs_; }
    QTabBar* tabBar() const { return tabBar_; }
    QStackedWidget* tabView() const { return stack_; }
    ShellBackHeader* header() const { return header_; }
    const QList<GameList*>& lists() const { return lists_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchDrags(QWidget* root);

    GamesHubScreenState* tabs_;
    ShellBackHeader* header_;
    QTabBar* tabBar_;
    QStackedWidget* stack_;
    QList<GameList*> lists_;
    QPointF pressAt_;
    bool pressing_ = false;
    bool dragging_ = false;
};

}  // namespace plenora
