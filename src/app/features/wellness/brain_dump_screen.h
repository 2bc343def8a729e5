#pragma once

#include "platform/state/provider.h"

#include <QCoroTask>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace plenora {

class ProgressSpinner;
class SubPageScaffold;

namespace platform::ui {
class IconButton;
}

// The brain dump of the selected day as a full-window page: a save button in the app bar, a
// card with the editor and the way to a dotted canvas page. The stored text is read once, when
// the page is made; until it is there the page shows a progress indicator and saving does
// nothing (a save then would store an empty text over the stored one).
class BrainDumpScreen : public QWidget {
    Q_OBJECT

public:
    explicit BrainDumpScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }

    // Stores the editor's text (trimmed) for the day selected now and confirms it with a snack
    // bar. Does nothing while the stored text is still being read. A failure shows nothing and
    // keeps the text.
    QCoro::Task<void> save();

    SubPageScaffold* scaffold() const { return scaffold_; }
    QPlainTextEdit* editor() const { return editor_; }
    platform::ui::IconButton* saveButton() const { return save_; }
    QPushButton* canvasButton() const { return canvas_; }
    ProgressSpinner* spinner() const { return spinner_; }

private:
    QCoro::Task<void> load();
    void setLoading(bool loading);

    platform::ProviderContainer& container_;
    bool loading_ = true;
    QString stored_;  // the text as read or last saved (trimmed)
    SubPageScaffold* scaffold_;
    QStackedWidget* stack_;
    ProgressSpinner* spinner_;
    QPlainTextEdit* editor_;
    QPushButton* canvas_;
    platform::ui::IconButton* save_;
};

}  // namespace plenora
