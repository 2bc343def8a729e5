#pragma once

#include "platform/router/navigator.h"
#include "platform/router/router_model.h"

#include <QPointer>
#include <QStackedWidget>
#include <QUrlQuery>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

namespace plenora::platform {

class RouterView;

// What the shell's frame is given: the area that shows the current branch's page, the branch
// index and the switch between branches.
class ShellHost : public QObject {
    Q_OBJECT

public:
    explicit ShellHost(RouterView* view);
    QWidget* branchArea() const;
    int currentBranch() const;
    // Shows branch i at its initial location (when it is the current branch, or asked for),
    // otherwise where it was left.
    void goBranch(int branch, bool initialLocation);
    RouterView* router() const { return view_; }

signals:
    void currentBranchChanged(int branch);
    void locationChanged(const QString& location);

private:
    friend class RouterView;
    RouterView* view_;
    QStackedWidget* area_;
};

// Shows a RouterModel: one widget per page, kept while its page is on a stack, so a hidden
// branch keeps its pages and their state. Views find it as their Navigator.
class RouterView : public QWidget, public Navigator {
    Q_OBJECT

public:
    struct PageArgs {
        QString path;
        QMap<QString, QString> params;
        QUrlQuery query;
        // The stack the page goes into: a page made as its child is built inside the window's
        // tree instead of moved into it when finished (a move restyles every widget of it under
        // the application's style sheet). A factory may leave it unused.
        QWidget* parent = nullptr;
    };
    using PageFactory = std::function<QWidget*(const PageArgs& args)>;
    using ShellFactory = std::function<QWidget*(ShellHost* host)>;
    // A shell factory told the stack the shell's frame goes into (as PageArgs::parent: a frame
    // made as its child is built inside the window's tree).
    using ShellInFactory = std::function<QWidget*(ShellHost* host, QWidget* parent)>;

    RouterView(RouterModel* model, QWidget* parent = nullptr);
    ~RouterView() override;

    // The page a pattern of the table builds.
    void setPageFactory(const QString& pattern, PageFactory factory);
    void setShellFactory(ShellFactory factory);
    void setShellFactory(ShellInFactory factory);

    RouterModel* model() const { return model_; }
    // The widget showing the current page (inside the shell when the shell is shown).
    QWidget* currentPageWidget() const;
    ShellHost* shellHost() const { return host_; }

    bool canPop() const override { return model_->canPop(); }
    void pop() override { model_->pop(); }
    void go(const QString& path) override { model_->go(path); }
    void push(const QString& path) { model_->push(path); }

private:
    void sync();
    // A page of the table, made as a child of `parent` when its factory takes one.
    QWidget* buildPage(const RouterModel::Page& page, QWidget* parent);
    QWidget* buildShellFrame();
    QStackedWidget* branchStack(int branch);

    RouterModel* model_;
    QStackedWidget* root_;
    ShellHost* host_;
    QPointer<QWidget> shellFrame_;
    std::map<QString, PageFactory> factories_;
    ShellInFactory shellFactory_;
    std::map<quint64, QPointer<QWidget>> rootWidgets_;
    std::vector<std::map<quint64, QPointer<QWidget>>> branchWidgets_;
    std::vector<QStackedWidget*> branchStacks_;
    int shownBranch_ = -1;
    QString shownLocation_;
};

}  // namespace plenora::platform
