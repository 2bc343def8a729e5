#pragma once

#include "platform/ui/value_transition.h"

#include <QPointer>
#include <QQueue>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>

class QLabel;

namespace plenora::platform::ui {

inline constexpr std::chrono::milliseconds kSnackBarDuration{4000};

// Short messages at the bottom of a window, one at a time: a message shown while another is up
// waits until that one has gone. The text is shown as plain text. Messages belong to the window,
// so a message shown just before a page closes stays up after it.
class SnackBar : public QWidget {
    Q_OBJECT
public:
    // Shows a message in the window of `context` for `duration`.
    static void show(QWidget* context, const QString& text, std::chrono::milliseconds duration = kSnackBarDuration);
    // The same, unless that text is up or waiting already (a notice that many events raise).
    static void showOnce(QWidget* context, const QString& text, std::chrono::milliseconds duration = kSnackBarDuration);

    // The window's snack bar (made on first use), or null without a window.
    static SnackBar* of(QWidget* context);

    // The message up now (empty when none) and how many wait.
    QString currentText() const;
    std::chrono::milliseconds currentDuration() const { return currentDuration_; }
    int waiting() const { return static_cast<int>(queue_.size()); }
    bool isShowing() const { return showing_; }
    QLabel* label() const { return label_; }

    // Takes the current message down at once (the next one follows).
    void hideCurrent();

signals:
    void messageShown(const QString& text);
    void messageHidden(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SnackBar(QWidget* window);
    void enqueue(const QString& text, std::chrono::milliseconds duration);
    void showNext();
    void place();
    void recolour();

    struct Message {
        QString text;
        std::chrono::milliseconds duration;
    };

    QPointer<QWidget> window_;
    QLabel* label_;
    QQueue<Message> queue_;
    QTimer timer_;
    ValueTransition appear_;
    bool showing_ = false;
    bool leaving_ = false;
    std::chrono::milliseconds currentDuration_{0};
};

}  // namespace plenora::platform::ui
