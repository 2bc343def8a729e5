#pragma once

#include "shared/widgets/marble_background.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>

namespace plenora::platform::ui {
class IconButton;
}

namespace plenora {

class ThemedLabel;

// Where a floating action button stands.
enum class FabLocation { endFloat, centerFloat, startFloat };

struct SubPageScaffoldOptions {
    QList<QWidget*> actions;                    // extra app-bar actions, in order
    QWidget* floatingActionButton = nullptr;
    FabLocation floatingActionButtonLocation = FabLocation::endFloat;
};

// The frame of a full-window page outside the shell, over the marble: a transparent app bar
// with a back button ("Volver", back to the previous page or the fallback path), the title,
// the page's actions and a home button ("Inicio", to "/"); the body fills the rest; the floating
// action button, if any, floats at its place. Escape, Alt+Left and the mouse's back button work
// as the back button (an Escape inside a text field first leaves the field; an open pop-up closes
// first), from wherever the focus is inside the page (see PageBackKeys).
class SubPageScaffold : public MarbleBackground {
    Q_OBJECT
public:
    SubPageScaffold(const QString& title, QWidget* body, const QString& fallbackPath,
                    SubPageScaffoldOptions options = {}, QWidget* parent = nullptr);

    QString title() const { return title_; }
    QString fallbackPath() const { return fallbackPath_; }
    QWidget* body() const { return body_; }
    QWidget* appBar() const { return appBar_; }
    platform::ui::IconButton* backButton() const { return back_; }
    platform::ui::IconButton* homeButton() const { return home_; }
    ThemedLabel* titleLabel() const { return titleLabel_; }
    QWidget* floatingActionButton() const { return fab_; }

    // What the page has not saved: while it says true, every way out of the page (the back
    // and home buttons, Escape, Alt+Left, the mouse's back button, the window's close) first
    // asks whether to discard it (see mayLeave).
    void setUnsavedWork(std::function<bool()> hasUnsavedWork) { unsaved_ = std::move(hasUnsavedWork); }

    static constexpr int kToolbarHeight = 56;
    static constexpr int kFabMargin = 16;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeFab();
    // Leaves for `path` (popping, for the back button), asking first when work is unsaved.
    QCoro::Task<void> leave(bool home);

    QString title_;
    QString fallbackPath_;
    QWidget* body_;
    QWidget* appBar_;
    platform::ui::IconButton* back_;
    platform::ui::IconButton* home_;
    ThemedLabel* titleLabel_;
    QWidget* fab_;
    FabLocation fabLocation_;
    std::function<bool()> unsaved_;
};

}  // namespace plenora
