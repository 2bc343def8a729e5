#include "platform/router/router_view.h"

#include "platform/system/memory_release.h"

#include <QLabel>
#include <QVBoxLayout>

namespace plenora::platform {

ShellHost::ShellHost(RouterView* view) : QObject(view), view_(view), area_(new QStackedWidget()) {}

QWidget* ShellHost::branchArea() const { return area_; }

int ShellHost::currentBranch() const { return view_->model()->currentBranch(); }

void ShellHost::goBranch(int branch, bool initialLocation) { view_->model()->goBranch(branch, initialLocation); }

RouterView::RouterView(RouterModel* model, QWidget* parent)
    : QWidget(parent), model_(model), root_(new QStackedWidget(this)), host_(new ShellHost(this)),
      branchWidgets_(static_cast<std::size_t>(model->table().branchCount())),
      branchStacks_(static_cast<std::size_t>(model->table().branchCount()), nullptr)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(root_);
    Navigator::attach(this, this);
    connect(model_, &RouterModel::changed, this, &RouterView::sync);
}

RouterView::~RouterView()
{
    // The branch area may not be parented when no shell was ever built.
    if (!host_->area_->parent()) {
        delete host_->area_;
    }
}

void RouterView::setPageFactory(const QString& pattern, PageFactory factory) { factories_[pattern] = std::move(factory); }

void RouterView::setShellFactory(ShellFactory factory)
{
    shellFactory_ = factory ? ShellInFactory([factory = std::move(factory)](ShellHost* host, QWidget*) {
        return factory(host);
    })
                            : ShellInFactory();
}

void RouterView::setShellFactory(ShellInFactory factory) { shellFactory_ = std::move(factory); }

QWidget* RouterView::buildPage(const RouterModel::Page& page, QWidget* parent)
{
    if (page.match.kind != RouteMatch::Kind::NotFound) {
        auto it = factories_.find(page.match.pattern);
        if (it != factories_.end() && it->second) {
            PageArgs args{page.location.path, page.match.params, page.location.query, parent};
            if (QWidget* w = it->second(args)) {
                return w;
            }
        }
    }
    // The router's own page for a location with no route.
    auto* label = new QLabel(QStringLiteral("Página no encontrada: ") + page.location.path);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setObjectName(QStringLiteral("routerNotFound"));
    return label;
}

QStackedWidget* RouterView::branchStack(int branch)
{
    if (!branchStacks_[branch]) {
        branchStacks_[branch] = new QStackedWidget(host_->area_);
        host_->area_->addWidget(branchStacks_[branch]);
    }
    return branchStacks_[branch];
}

namespace {
// Keeps one widget per page of `pages` in `stack`, drops the others, shows the top one.
template <typename Pages, typename Key, typename Build>
void syncStack(QStackedWidget* stack, std::map<quint64, QPointer<QWidget>>& widgets, const Pages& pages, Key key,
               Build build)
{
    std::map<quint64, QPointer<QWidget>> kept;
    QWidget* top = nullptr;
    for (const auto& p : pages) {
        const quint64 k = key(p);
        auto it = widgets.find(k);
        QWidget* w = it != widgets.end() ? it->second.data() : nullptr;
        if (!w) {
            w = build(p);
            if (stack->indexOf(w) < 0) {
                stack->addWidget(w);
            }
        }
        kept[k] = w;
        top = w;
    }
    for (auto& [k, w] : widgets) {
        if (!kept.count(k) && w) {
            stack->removeWidget(w);
            // Once the page is gone, what it held goes back to the system.
            QObject::connect(w, &QObject::destroyed, [] { releaseFreedMemorySoon(); });
            w->deleteLater();
        }
    }
    widgets = std::move(kept);
    if (top) {
        stack->setCurrentWidget(top);
    }
}
}  // namespace

void RouterView::sync()
{
    bool shellInModel = false;
    for (const auto& e : model_->rootStack()) {
        shellInModel = shellInModel || e.isShell;
    }
    if (!shellInModel && shellFrame_) {
        // The shell's frame goes; its branch area (owned by the host) is kept for the next one.
        host_->area_->setParent(nullptr);
        shellFrame_ = nullptr;
    }
    // The shell's frame before the pages of its branches, and already in the root stack, so that
    // the pages are made inside the window's tree.
    if (shellInModel && !shellFrame_) {
        shellFrame_ = buildShellFrame();
        root_->addWidget(shellFrame_);
    }
    for (int b = 0; b < model_->table().branchCount(); ++b) {
        const auto& pages = model_->branchStack(b);
        if (pages.empty() && !branchStacks_[b]) {
            continue;
        }
        QStackedWidget* stack = branchStack(b);
        syncStack(stack, branchWidgets_[b], pages, [](const RouterModel::Page& p) { return p.key; },
                  [this, stack](const RouterModel::Page& p) { return buildPage(p, stack); });
    }
    if (model_->currentBranch() >= 0 && branchStacks_[model_->currentBranch()]) {
        host_->area_->setCurrentWidget(branchStacks_[model_->currentBranch()]);
    }
    syncStack(root_, rootWidgets_, model_->rootStack(), [](const RouterModel::RootEntry& e) { return e.page.key; },
              [this](const RouterModel::RootEntry& e) -> QWidget* {
                  if (!e.isShell) {
                      return buildPage(e.page, root_);
                  }
                  if (!shellFrame_) {
                      shellFrame_ = buildShellFrame();
                  }
                  return shellFrame_;
              });
    if (model_->currentBranch() != shownBranch_) {
        shownBranch_ = model_->currentBranch();
        emit host_->currentBranchChanged(shownBranch_);
    }
    const QString loc = model_->currentLocation();
    if (loc != shownLocation_) {
        shownLocation_ = loc;
        emit host_->locationChanged(loc);
        // What the new page freed while it was made (its first reads, its layout) goes back to
        // the system once it has settled, as what a page left frees does.
        releaseFreedMemorySoon();
    }
}

QWidget* RouterView::buildShellFrame()
{
    // Made inside the root stack it goes into.
    QWidget* frame = shellFactory_ ? shellFactory_(host_, root_) : nullptr;
    if (!frame) {
        frame = new QWidget();
        auto* l = new QVBoxLayout(frame);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(host_->area_);
    }
    return frame;
}

QWidget* RouterView::currentPageWidget() const
{
    const auto& root = model_->rootStack();
    if (root.empty()) {
        return nullptr;
    }
    if (!root.back().isShell) {
        auto it = rootWidgets_.find(root.back().page.key);
        return it == rootWidgets_.end() ? nullptr : it->second.data();
    }
    const auto& stack = model_->branchStack(model_->currentBranch());
    if (stack.empty()) {
        return nullptr;
    }
    const auto& widgets = branchWidgets_[model_->currentBranch()];
    auto it = widgets.find(stack.back().key);
    return it == widgets.end() ? nullptr : it->second.data();
}

}  // namespace plenora::platform
