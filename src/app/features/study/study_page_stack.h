#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QStackedLayout;
class QVBoxLayout;

namespace plenora {

class ThemedLabel;

namespace platform::ui {
class IconButton;
}

// The pages of the study feature over its home: the lesson and the review are pushed on top of
// the home and closed back to it. The top page fills the stack; the ones under it keep their
// state. A page finds its stack with of().
class StudyPageStack : public QWidget {
    Q_OBJECT

public:
    explicit StudyPageStack(QWidget* home, QWidget* parent = nullptr);

    QWidget* home() const { return home_; }
    // Shows page on top (the stack takes it).
    void push(QWidget* page);
    // Closes page and every page above it; the page under it shows again.
    void close(QWidget* page);
    // The pages over the home, bottom first.
    QList<QWidget*> pages() const;
    QWidget* top() const;

    // The stack that holds a view, if any.
    static StudyPageStack* of(const QWidget* view);

signals:
    void pageClosed();

private:
    QStackedLayout* layout_;
    QWidget* home_;
    QList<QPointer<QWidget>> pages_;
};

// Escape and Alt+Left run back while the focus is inside view.
void addBackKeys(QWidget* view, std::function<void()> back);

// The frame of a pushed study page: an app bar with a back button ("Volver", closes the page)
// and the title, over the body. Escape and Alt+Left close the page too.
class StudyPageFrame : public QWidget {
    Q_OBJECT

public:
    StudyPageFrame(const QString& title, QWidget* parent = nullptr);

    void setBody(QWidget* body);
    void setTitle(const QString& title);
    QString title() const;
    platform::ui::IconButton* backButton() const { return back_; }
    // Closes this page in its stack (outside a stack it only hides).
    void closePage();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* column_;
    platform::ui::IconButton* back_;
    ThemedLabel* title_;
    QWidget* body_ = nullptr;
};

}  // namespace plenora
