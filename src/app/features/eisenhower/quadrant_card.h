#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace plenora {

namespace platform::ui {
class IconButton;
}

// One quadrant of the priority matrix: a band with the title centred on the quadrant colour at
// half opacity, the tasks as lines "· task" in a list that scrolls inside the card, and a small
// plus button that calls the add callback.
class QuadrantCard : public QWidget {
    Q_OBJECT
public:
    QuadrantCard(const QString& title, const QColor& color, const QStringList& tasks, std::function<void()> onAdd,
                 QWidget* parent = nullptr);

    QString title() const { return title_; }
    QColor color() const { return color_; }
    void setTasks(const QStringList& tasks);
    // The task lines as shown.
    QStringList shownLines() const;
    platform::ui::IconButton* addButton() const { return add_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    QColor color_;
    std::function<void()> onAdd_;
    QWidget* lines_;
    QVBoxLayout* linesLayout_;
    QList<QLabel*> labels_;
    platform::ui::IconButton* add_;
};

}  // namespace plenora
