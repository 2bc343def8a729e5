#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QString>

class QPushButton;

namespace plenora {

class SubPageScaffold;

namespace games {

// The path every game page returns to.
inline const QString kHubPath = QStringLiteral("/juegos");

// The frame of a game page: a SubPageScaffold titled `title`, back to the hub, filling `page`.
SubPageScaffold* frameGamePage(QWidget* page, const QString& title, QWidget* body, QList<QWidget*> actions = {});
QPushButton* textButton(const QString& label, QWidget* parent = nullptr);
QPushButton* filledButton(const QString& label, QWidget* parent = nullptr);

// A rounded button filled with a colour, showing a text (or an icon) in ink: digit pads,
// keyboard keys, answer options, icon picks. A fixed size, or the full width when none.
class PadButton : public QAbstractButton {
    Q_OBJECT
public:
    PadButton(const QString& text, QColor fill, QSize size, double fontSize, double radius = 12, QWidget* parent = nullptr);

    void setFill(const QColor& fill);
    QColor fill() const { return fill_; }
    void setIconName(const QString& name, double size);
    QString iconName() const { return icon_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QSize size_;
    double fontSize_;
    double radius_;
    QString icon_;
    double iconSize_ = 24;
};

// A rounded label on a colour fill (word chips).
class Pill : public QWidget {
    Q_OBJECT
public:
    Pill(const QString& text, QColor fill, QWidget* parent = nullptr);
    QString text() const { return text_; }
    QColor fill() const { return fill_; }
    void setFill(const QColor& fill);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor fill_;
};

}  // namespace games
}  // namespace plenora
