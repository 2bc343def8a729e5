#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace plenora {

// The back keys of a full-window page: Alt+Left, the Back key and the mouse's back button
// anywhere inside the shown page run `back` before any widget of the page sees them (a one-line
// field keeps Alt+Left and the back button, a scroll area scrolls on Left with any modifier).
// Escape runs `back` when it reaches the page, that is when no widget of the page took it (an
// open pop-up such as a completer's list closes first); from inside a text field it first takes
// the focus out of the field, keeping what was typed. Inside nested pages only the innermost
// one goes back. Lives as long as the page.
class PageBackKeys : public QObject {
    Q_OBJECT

public:
    PageBackKeys(QWidget* page, std::function<void()> back);

    // The back keys of the page, if it has them.
    static PageBackKeys* of(const QWidget* page);
    // The back keys of the innermost shown page in `page` (itself included), if any.
    static PageBackKeys* innermostIn(const QWidget* page);

    QWidget* page() const { return page_; }
    // What a back key does that reached no widget (the window passes it on): Escape takes the
    // focus out of a text field first, then goes back; the others go back.
    void escape();
    void back() { back_(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether this page is the innermost one around the widget.
    bool holds(const QObject* watched) const;

    QWidget* page_;
    std::function<void()> back_;
};

}  // namespace plenora
