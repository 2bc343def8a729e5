#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace plenora {

// Runs `shownAgain` each time a page is shown again after it was hidden: the router showing a
// page it kept, a branch of the shell switched back to, a full-window page over it closed. Not on
// the page's first showing, nor when only the window comes back (restored from the task bar).
// A page that holds stored records re-reads them here, so that what changed elsewhere while it
// was hidden shows before its next save. Lives as long as the page.
class ShownAgain : public QObject {
    Q_OBJECT

public:
    ShownAgain(QWidget* page, std::function<void()> shownAgain);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> shownAgain_;
    bool shown_ = false;
};

}  // namespace plenora
