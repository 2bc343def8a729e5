#pragma once

#include "platform/state/provider.h"

#include <QCoroTask>
#include <QWidget>

class QPlainTextEdit;
class QStackedWidget;

namespace plenora {

class ProgressSpinner;

namespace platform::ui {
class IconButton;
}

// The brain dump of one day in a bottom sheet: a header with the check button that stores the
// text and closes the sheet, a line of help and the editor. The day is fixed when the sheet is
// made. The stored text is read once, when the sheet is made; until it is there the sheet shows
// a progress indicator and the check does nothing (a save then would store an empty text over
// the stored one). Dismissing the sheet (Escape, a press above it, a drag down) stores nothing:
// with text other than the stored one it first asks "¿Descartar los cambios?" ("Seguir
// editando" keeps the sheet and its text), as the window's close does.
class BrainDumpSheet : public QWidget {
    Q_OBJECT
public:
    // month 0..11, day 1..31.
    BrainDumpSheet(platform::ProviderContainer& container, int month, int day, QWidget* parent = nullptr);

    int month() const { return month_; }
    int day() const { return day_; }
    bool isLoading() const { return loading_; }
    // Whether the editor holds other text than the stored one.
    bool hasUnsavedText() const;

    // Stores the editor's text (trimmed) for the sheet's day, then closes the sheet. Does
    // nothing while the stored text is still being read. A failure leaves the sheet open.
    QCoro::Task<void> save();

    QPlainTextEdit* editor() const { return editor_; }
    platform::ui::IconButton* saveButton() const { return save_; }
    ProgressSpinner* spinner() const { return spinner_; }

    // The sheet's heights, as fractions of the window's.
    static constexpr double kInitialHeight = 0.55;
    static constexpr double kMaxHeight = 0.9;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<void> load();
    void setLoading(bool loading);

    platform::ProviderContainer& container_;
    int month_;
    int day_;
    bool loading_ = true;
    bool guarded_ = false;
    QString stored_;
    QStackedWidget* stack_;
    ProgressSpinner* spinner_;
    QPlainTextEdit* editor_;
    platform::ui::IconButton* save_;
};

// Opens the brain-dump sheet for the selected date over the window of `context`; ends when the
// sheet closes.
QCoro::Task<void> showBrainDumpSheet(QWidget* context, platform::ProviderContainer& container);

}  // namespace plenora
