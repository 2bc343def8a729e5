#pragma once

#include "platform/router/route_table.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

namespace plenora::platform {

// The path router's state, with no widgets: the root page stack (full-window pages over the
// shell), the shell's current branch and each branch's own page stack. A redirect callback is
// applied, with the matched path (no query), before every navigation and on refresh().
class RouterModel : public QObject {
    Q_OBJECT

public:
    // Gives the path to go to instead, or none to stay.
    using Redirect = std::function<std::optional<QString>(const QString& path)>;

    struct Page {
        quint64 key = 0;  // unique per page instance (a view keeps its widget by it)
        Location location;
        RouteMatch match;
        // The branch a page pushed from another branch returns to when popped (-1: none).
        int returnBranch = -1;
    };
    // One entry of the root stack: a page, or the shell (page.key identifies it too).
    struct RootEntry {
        bool isShell = false;
        Page page;
    };

    RouterModel(RouteTable table, Redirect redirect, QObject* parent = nullptr);

    // Starts at the initial location (redirected as any navigation).
    void start(const QString& initialLocation);

    // Replaces the current location; within the shell it shows the branch that holds the path.
    void go(const QString& location);
    // Puts the page on top of the current stack, so that pop returns. A shell page pushed from
    // another branch goes on its own branch's stack and remembers the branch it came from: popping
    // it shows that branch again as it was.
    void push(const QString& location);
    bool canPop() const;
    void pop();
    // Shows branch i: at its initial location, or where it was left.
    void goBranch(int branch, bool initialLocation);
    // Re-applies the redirect to the current location.
    void refresh();

    QString currentLocation() const;
    const Page* currentPage() const;
    bool shellShown() const;  // the shell is the top of the root stack
    int currentBranch() const { return currentBranch_; }
    const std::vector<RootEntry>& rootStack() const { return root_; }
    const std::vector<Page>& branchStack(int branch) const { return branches_.at(branch); }
    const RouteTable& table() const { return table_; }

signals:
    void changed();

private:
    Location resolve(const QString& location) const;
    // The branch the current shell page returns to when popped, or -1.
    int returnBranch() const;
    Page makePage(const Location& location);
    bool hasShell() const;
    void ensureShellOnTop();

    RouteTable table_;
    Redirect redirect_;
    std::vector<RootEntry> root_;
    std::vector<std::vector<Page>> branches_;
    int currentBranch_ = 0;
    quint64 nextKey_ = 1;
};

}  // namespace plenora::platform
