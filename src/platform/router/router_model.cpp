/*
 * Keeps the router's navigation state as plain data and emits changed() after each call that
 * alters it. Every location passes through resolve(), which applies the redirect, and then through
 * makePage(), which matches it against the table and gives it a fresh key. The root stack holds
 * full-window pages and at most one shell entry; while the shell is on top, currentBranch_ selects
 * which branch stack is shown. go() replaces stacks, push() grows them and pop() shrinks them.
 * Until the first navigation the root stack is empty and currentLocation() is empty.
 */
#include "platform/router/router_model.h"

namespace plenora::platform {

RouterModel::RouterModel(RouteTable table, Redirect redirect, QObject* parent)
    : QObject(parent), table_(std::move(table)), redirect_(std::move(redirect)),
      branches_(static_cast<std::size_t>(table_.branchCount()))
{
}

void RouterModel::start(const QString& initialLocation) { go(initialLocation); }

Location RouterModel::resolve(const QString& location) const
{
    Location l = Location::parse(location);
    // A redirect target satisfies its own rule; the bound only guards a faulty callback.
    for (int hops = 0; hops < 8 && redirect_; ++hops) {
        const auto target = redirect_(l.path);
        // Only paths are compared, and a target's query replaces the original one.
        if (!target || Location::parse(*target).path == l.path) {
            break;
        }
        l = Location::parse(*target);
    }
    return l;
}

RouterModel::Page RouterModel::makePage(const Location& location)
{
    Page p;
    // Keys only grow and are never reused, even for pages that are later discarded.
    p.key = nextKey_++;
    p.location = location;
    p.match = table_.match(location.path);
    return p;
}

bool RouterModel::hasShell() const
{
    for (const auto& e : root_) {
        if (e.isShell) {
            return true;
        }
    }
    return false;
}

bool RouterModel::shellShown() const { return !root_.empty() && root_.back().isShell; }

void RouterModel::ensureShellOnTop()
{
    if (hasShell()) {
        // Ends at the shell, because hasShell() guarantees one is present, so every full-window
        // page above it is dropped.
        while (!root_.back().isShell) {
            root_.pop_back();
        }
        return;
    }
    RootEntry shell;
    shell.isShell = true;
    // The shell gets a key of its own so a view can keep its frame widget by that key.
    shell.page.key = nextKey_++;
    root_.push_back(shell);
}

void RouterModel::go(const QString& location)
{
    const Location l = resolve(location);
    Page page = makePage(l);
    if (page.match.kind == RouteMatch::Kind::ShellBranch) {
        // Pages over the shell go; the shell and its other branches stay.
        if (hasShell()) {
            // Only the shell entry survives; entries below it are dropped as well.
            std::vector<RootEntry> kept;
            for (auto& e : root_) {
                if (e.isShell) {
                    kept.push_back(e);
                    break;
                }
            }
            root_ = std::move(kept);
        } else {
            root_.clear();
            ensureShellOnTop();
        }
        currentBranch_ = page.match.branch;
        // A page the branch already holds at this location is kept with its view state (it reads
        // what is stored again when it is shown). A location gone to has no page to return to.
        auto& stack = branches_[currentBranch_];
        // Searches newest first; reusing the stored page keeps its key, so the same widget is
        // shown again.
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if (it->location == l) {
                page = *it;
                break;
            }
        }
        page.returnBranch = -1;
        stack = {page};
    } else {
        // NotFound locations also take this path and become the only root page.
        root_.clear();
        RootEntry e;
        e.page = page;
        root_.push_back(e);
        // Leaving the shell drops its branches' pages.
        for (auto& b : branches_) {
            b.clear();
        }
    }
    emit changed();
}

void RouterModel::push(const QString& location)
{
    const Location l = resolve(location);
    // Only a changed path counts as redirected; for example, a redirect from "/a" to "/login"
    // turns the push into go("/login").
    if (l.path != Location::parse(location).path) {
        go(l.toString());  // a redirected push replaces the location
        return;
    }
    Page page = makePage(l);
    if (page.match.kind == RouteMatch::Kind::ShellBranch) {
        // A push within the current branch, or onto a hidden shell, records no branch to return
        // to.
        if (shellShown() && page.match.branch != currentBranch_) {
            page.returnBranch = currentBranch_;
        }
        ensureShellOnTop();
        currentBranch_ = page.match.branch;
        branches_[currentBranch_].push_back(page);
    } else {
        RootEntry e;
        e.page = page;
        root_.push_back(e);
    }
    emit changed();
}

int RouterModel::returnBranch() const
{
    if (!shellShown() || branches_[currentBranch_].empty()) {
        return -1;
    }
    const int branch = branches_[currentBranch_].back().returnBranch;
    // A stale index, or a branch emptied since the page was pushed, gives -1.
    return branch >= 0 && branch < table_.branchCount() && !branches_[branch].empty() ? branch : -1;
}

bool RouterModel::canPop() const
{
    if (root_.size() > 1 && !root_.back().isShell) {
        return true;
    }
    return shellShown() && (branches_[currentBranch_].size() > 1 || returnBranch() >= 0);
}

void RouterModel::pop()
{
    // Full-window pages are popped first, then a cross-branch return, then a page within the
    // branch; if none applies, nothing changes and no signal is sent.
    if (root_.size() > 1 && !root_.back().isShell) {
        root_.pop_back();
    } else if (const int back = returnBranch(); back >= 0) {
        // The branch returned to keeps its stack as it was.
        branches_[currentBranch_].pop_back();
        currentBranch_ = back;
    } else if (shellShown() && branches_[currentBranch_].size() > 1) {
        branches_[currentBranch_].pop_back();
    } else {
        return;
    }
    emit changed();
}

void RouterModel::goBranch(int branch, bool initialLocation)
{
    // An out-of-range branch is ignored and no signal is sent.
    if (branch < 0 || branch >= table_.branchCount()) {
        return;
    }
    ensureShellOnTop();
    currentBranch_ = branch;
    auto& stack = branches_[branch];
    // Asking for the initial location discards the branch's stack, and its new page gets a new
    // key.
    if (initialLocation || stack.empty()) {
        stack = {makePage(resolve(table_.branchInitialLocation(branch)))};
    }
    emit changed();
}

void RouterModel::refresh()
{
    // Empty before any navigation, so there is nothing to redirect.
    const QString current = currentLocation();
    if (current.isEmpty()) {
        return;
    }
    const Location l = resolve(current);
    // A redirect that leaves the path unchanged emits nothing.
    if (l.path != Location::parse(current).path) {
        go(l.toString());
    }
}

const RouterModel::Page* RouterModel::currentPage() const
{
    if (root_.empty()) {
        return nullptr;
    }
    if (!root_.back().isShell) {
        return &root_.back().page;
    }
    // The shell is on top, so the current branch's top page is what shows.
    const auto& stack = branches_[currentBranch_];
    return stack.empty() ? nullptr : &stack.back();
}

QString RouterModel::currentLocation() const
{
    const Page* p = currentPage();
    return p ? p->location.toString() : QString();
}

}  // namespace plenora::platform
