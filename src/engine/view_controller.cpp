#include "engine/view_controller.h"

#include "engine/page_prefault.h"
#include "engine/startup_marks.h"
#include "engine/toolkit.h"
#include "engine/x11_background.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QEvent>
#include <QImage>
#include <QMetaObject>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#else
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <unistd.h>
#endif

namespace plenora::lumen {

namespace {

// Rows of the view painted at a time for a frame (logical pixels).
constexpr int kFrameBandHeight = 160;

ViewController* controllerOf(void* engine)
{
    return engine ? static_cast<Engine*>(engine)->controller() : nullptr;
}

void setRootViewFromModule(void* engine, void* widget)
{
    if (ViewController* controller = controllerOf(engine)) {
        controller->setRootView(static_cast<QWidget*>(widget));
    }
}

void failFromModule(void* engine, const char* reason)
{
    if (ViewController* controller = controllerOf(engine)) {
        controller->fail(reason ? reason : "");
    }
}

void moduleSetCallback(LumenMessengerRef messenger, const char* channel, LumenMessageCallback callback,
                       void* userData)
{
    LumenMessengerSetCallback(messenger, channel, callback, userData);
}

int moduleSendWithReply(LumenMessengerRef messenger, const char* channel, const uint8_t* message, size_t size,
                        LumenBinaryReply reply, void* userData)
{
    return LumenMessengerSendWithReply(messenger, channel, message, size, reply, userData);
}

void moduleSendResponse(LumenMessengerRef messenger, LumenMessageResponseHandleRef response, const uint8_t* data,
                        size_t size)
{
    LumenMessengerSendResponse(messenger, response, data, size);
}

}  // namespace

// The view: a plain widget whose window the controller may make before it is shown. A close
// of the view is the window's close: the app module may refuse it (a close event it ignores).
class ViewController::View : public QWidget {
public:
    explicit View(ViewController* owner) : owner_(owner) {}
    using QWidget::create;

    // Set while the window's buffer holds a frame of the whole view as it is now, painted while
    // the view was hidden: a show meanwhile shows that frame as it is.
    void setFramePainted(bool painted) { framePainted_ = painted; }
    // Set while the window system holds that frame as the window's background (X11): the map
    // then shows it by itself, and the window's first paint on screen, which would hand the
    // display the whole buffer again, is left out. The window's updates stay off until that
    // first expose has been handled; what changed meanwhile is painted then.
    void setFrameIsBackground(bool background) { frameIsBackground_ = background; }
    bool frameIsBackground() const { return frameIsBackground_; }

    void setVisible(bool visible) override
    {
        QBackingStore* store = backingStore();
        if (!visible || !framePainted_ || isVisible() || !store || store->size() != size()) {
            QWidget::setVisible(visible);
            return;
        }
        framePainted_ = false;
        // A show marks the whole window to be painted again: at once for the window, and for
        // every widget in it from the event loop. The buffer already holds all of it, so both
        // are left out, and the window's first paint on screen only hands the buffer to the
        // display. What changes from here on is marked and painted as usual, and only that.
        setAttribute(Qt::WA_UpdatesDisabled, true);
        QWidget::setVisible(true);
        setAttribute(Qt::WA_UpdatesDisabled, frameIsBackground_);
        QCoreApplication::removePostedEvents(this, QEvent::UpdateLater);
        for (QWidget* child : findChildren<QWidget*>()) {
            QCoreApplication::removePostedEvents(child, QEvent::UpdateLater);
        }
    }

protected:
    // The view itself shows nothing of its focus, which it has until a widget in it takes it:
    // it is not painted again (the whole window) each time the window gains or loses it.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

    void closeEvent(QCloseEvent* event) override
    {
#if defined(_WIN32)
        // On Windows the host's window is what closes: a close asked for inside (the module
        // closing its window) goes to the host as its close message, which comes back through
        // askToClose.
        if (!owner_->closingFromHost_) {
            event->ignore();
            if (HWND host = GetParent(reinterpret_cast<HWND>(winId()))) {
                PostMessageW(host, WM_CLOSE, 0, 0);
            }
            return;
        }
#endif
        QWidget::closeEvent(event);
    }

private:
    [[maybe_unused]] ViewController* owner_;  // read on Windows only
    bool framePainted_ = false;
    bool frameIsBackground_ = false;
};

ViewController::ViewController(std::unique_ptr<Engine> engine) : engine_(std::move(engine))
{
    engine_->setController(this);
}

ViewController::~ViewController()
{
#if !defined(_WIN32)
    if (bufferPages_.joinable()) {
        bufferPages_.join();
    }
#endif
    delete view_.data();
    engine_->setController(nullptr);
    engine_.reset();
    if (toolkitAcquired_) {
        Toolkit::release();
    }
}

ViewController* ViewController::fromView(LumenViewRef ref)
{
    return ref ? reinterpret_cast<ViewHandle*>(ref)->owner : nullptr;
}

void ViewController::report(const std::string& line)
{
    std::fprintf(stderr, "lumen: %s\n", line.c_str());
    std::fflush(stderr);
}

bool ViewController::start(int width, int height)
{
    std::string error;
#if defined(_WIN32)
    Toolkit::acquire(engine_->arguments());
    toolkitAcquired_ = true;
    const bool loaded = module_.load(engine_->modulePath(), engine_->entryPoint(), &error);
#else
    // The module is mapped and relocated on a thread of its own while the application starts
    // (the dynamic loader may be entered from any thread); its entry runs only once both are
    // done, on this thread.
    bool loaded = false;
    std::thread loading([this, &loaded, &error] {
        loaded = module_.load(engine_->modulePath(), engine_->entryPoint(), &error);
    });
    Toolkit::acquire(engine_->arguments());
    toolkitAcquired_ = true;
    loading.join();
#endif
    startupMark("module loaded");
    if (!loaded) {
        report(error);
        return false;
    }

    view_ = new View(this);
    view_->setObjectName(QStringLiteral("lumen_view"));
    auto* layout = new QVBoxLayout(view_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view_->resize(qMax(width, 1), qMax(height, 1));
#if !defined(_WIN32)
    prepareWindowBuffer();
#endif

    for (const std::string& argument : engine_->arguments()) {
        argv_.push_back(argument.c_str());
    }
    args_.struct_size = sizeof(LumenAppArgs);
    args_.argc = static_cast<int>(argv_.size());
    args_.argv = argv_.empty() ? nullptr : argv_.data();
    args_.engine = engine_.get();
    args_.set_root_view = &setRootViewFromModule;
    args_.fail = &failFromModule;
    args_.messenger = engine_->messenger().handle();
    args_.messenger_set_callback = &moduleSetCallback;
    args_.messenger_send_with_reply = &moduleSendWithReply;
    args_.messenger_send_response = &moduleSendResponse;
    args_.assets_path = engine_->assetsPath().c_str();
    args_.root_parent = view_.data();

    startupMark("entry");
    int result = LUMEN_APP_OK;
    try {
        result = module_.entry()(&args_);
    } catch (const std::exception& e) {
        report(std::string("the app module's entry failed: ") + e.what());
        return false;
    } catch (...) {
        report("the app module's entry failed");
        return false;
    }
    entryReturned_ = true;
    startupMark("entry returned");
    if (failed_) {
        report("the app module failed to start: " + failure_);
        return false;
    }
    if (result == LUMEN_APP_PENDING) {
        return true;
    }
    if (result != LUMEN_APP_OK) {
        report("the app module's entry failed with code " + std::to_string(result));
        return false;
    }
    if (!root_) {
        report("the app module handed over no root view");
        return false;
    }
    return true;
}

void ViewController::setRootView(QWidget* root)
{
    if (!root || !view_ || root == root_) {
        return;
    }
    if (root_) {
        root_->hide();
        root_->deleteLater();
    }
    startupMark("root view");
    root_ = root;
    // A root made inside the view stays where it is: moving a widget styles its tree again.
    if (root->parentWidget() != view_) {
        root->setParent(view_);
    }
    view_->layout()->addWidget(root);
    root->show();
    scheduleFrame();
}

void* ViewController::nativeWindow()
{
    if (!view_) {
        return nullptr;
    }
#if defined(_WIN32)
    // A frameless window turned into a child before the host reparents it (a top-level window
    // must lose WS_POPUP and gain WS_CHILD before SetParent).
    if (!view_->testAttribute(Qt::WA_WState_Created)) {
        view_->setWindowFlag(Qt::FramelessWindowHint, true);
    }
    auto* hwnd = reinterpret_cast<HWND>(view_->winId());
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if (!(style & WS_CHILD)) {
        style &= ~static_cast<LONG_PTR>(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX |
                                        WS_MAXIMIZEBOX);
        style |= WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
        SetWindowLongPtrW(hwnd, GWL_STYLE, style);
        LONG_PTR exStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
        exStyle &= ~static_cast<LONG_PTR>(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME);
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, exStyle);
    }
    return hwnd;
#else
    return view_.data();
#endif
}

bool ViewController::askToClose()
{
    if (!view_) {
        return true;
    }
    // Delivered as the toolkit delivers a window's close, so that whoever watches the view's
    // close (the module, for unsaved work) may keep the window open by ignoring it.
    closingFromHost_ = true;
    QCloseEvent event;
    QCoreApplication::sendEvent(view_, &event);
    closingFromHost_ = false;
    return event.isAccepted();
}

void ViewController::showInHost()
{
#if defined(_WIN32)
    if (view_ && !view_->isVisible() && GetParent(reinterpret_cast<HWND>(view_->winId()))) {
        view_->show();
    }
#endif
}

QColor ViewController::pageColour() const { return root_ ? root_->palette().color(QPalette::Window) : QColor(); }

void ViewController::fail(const std::string& reason)
{
    if (!entryReturned_) {
        failed_ = true;
        failure_ = reason;
        return;
    }
    report("the app module failed: " + reason);
#if defined(_WIN32)
    // The host's message loop is the one that runs.
    PostQuitMessage(1);
#else
    // Queued, so that it also ends an event loop that has not started yet.
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
#endif
}

void ViewController::forceRedraw()
{
    if (view_) {
        view_->update();
    }
    scheduleFrame();
}

void ViewController::scheduleFrame()
{
    if (!view_ || !root_ || framePending_) {
        return;
    }
    framePending_ = true;
    QMetaObject::invokeMethod(
        view_.data(),
        [this] {
            framePending_ = false;
            renderFrame();
        },
        Qt::QueuedConnection);
}

void ViewController::renderFrame()
{
    if (!view_ || !root_) {
        return;
    }
    startupMark("frame start");
    if (!view_->isVisible() && paintIntoWindow()) {
        // The host shows the window from the frame's callback; only a show from there is sure
        // to find the view as it was painted.
        startupMark("frame painted");
        QPointer<View> view = static_cast<View*>(view_.data());
        view->setFramePainted(true);
        engine_->frameRendered();
        if (view) {
            view->setFramePainted(false);
        }
#if !defined(_WIN32)
        // Watching from here on sees the window's first expose before any watcher the frame's
        // callback set up, which may take the event for itself.
        if (pictureBackground_) {
            QCoreApplication::instance()->installEventFilter(pictureBackground_);
            pictureBackground_ = nullptr;
        }
#endif
        return;
    }
    renderIntoBands();
    engine_->frameRendered();
}

void ViewController::renderIntoBands()
{
    // A hidden widget gets no paint event, so the frame is painted into an image: the root view
    // is laid out and painted exactly as it will be shown. It is painted in bands through one
    // image of a band's size, which is all the memory the frame needs: the picture itself is
    // not kept, and a whole window's worth of new memory is slow to come by at start-up.
    const qreal ratio = view_->devicePixelRatioF();
    const QSize size = view_->size().expandedTo(QSize(1, 1));
    const int bandHeight = std::min(size.height(), kFrameBandHeight);
    QImage band((QSizeF(size.width(), bandHeight) * ratio).toSize().expandedTo(QSize(1, 1)),
                QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(ratio);
    for (int top = 0; top < size.height(); top += bandHeight) {
        band.fill(Qt::transparent);
        view_->render(&band, QPoint(), QRegion(0, top, size.width(), std::min(bandHeight, size.height() - top)));
    }
}

bool ViewController::paintIntoWindow()
{
#if !defined(_WIN32)
    if (bufferPages_.joinable()) {
        bufferPages_.join();
    }
#endif
    // The view's window is made now (it is not mapped before it is shown) and the frame is
    // painted into the window's own buffer, the one the window shows: the first paint on
    // screen then only hands that buffer to the display instead of painting every widget again.
    static_cast<View*>(view_.data())->create();
    QBackingStore* store = view_->backingStore();
    if (!store) {
        return false;
    }
    const QRect area = view_->rect();
    store->resize(area.size());
    store->beginPaint(area);
    QPaintDevice* device = store->paintDevice();
    if (!device) {
        store->endPaint();
        return false;
    }
    // A hidden view is laid out as it is painted, and a scroll area laid out anew settles which
    // scroll bars it shows in a call it queues to itself: laid out first (painted outside its
    // area, which paints nothing), with those calls made, the frame shows the scroll bars as
    // they stay.
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    view_->render(&pixel, QPoint(), QRegion(-1, -1, 1, 1));
    for (QAbstractScrollArea* scrollArea : view_->findChildren<QAbstractScrollArea*>()) {
        QCoreApplication::sendPostedEvents(scrollArea, QEvent::MetaCall);
    }
    view_->render(device, QPoint(), QRegion(area));
    store->endPaint();
#if !defined(_WIN32)
    startupMark("frame in the buffer");
    setNativeBackground();
#endif
    return true;
}

#if !defined(_WIN32)

void ViewController::prepareWindowBuffer()
{
    // The window and its buffer are made before the app module builds its views, and the
    // buffer's pages are brought in on a thread of their own meanwhile: a whole window's worth
    // of new memory, which the first frame would otherwise fault in page by page as it paints.
    static_cast<View*>(view_.data())->create();
    QBackingStore* store = view_->backingStore();
    if (!store) {
        return;
    }
    store->resize(view_->size());
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image) {
        return;
    }
    // What it holds is painted over by the first frame, which waits for this thread before it
    // paints.
    auto* image = static_cast<QImage*>(device);
    bufferPages_ = std::thread([bits = image->bits(), bytes = static_cast<size_t>(image->sizeInBytes())] {
        prefaultForWriting(bits, bytes);
    });
}

void ViewController::setNativeBackground()
{
#if QT_CONFIG(xcb)
    // The X server fills a mapped window with its background before the program's paint of it
    // reaches the screen: by default nothing (the screen under it shows, black on a bare
    // display). The frame just painted is made the background, so that the map shows the frame
    // itself; the root view's page colour is set first, so that where the frame cannot be the
    // background the map shows the page, and it becomes the background again once the window's
    // first paint reached the screen, for the area a resize uncovers.
    auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!native || !native->connection() || !view_ || !root_) {
        return;
    }
    const QWindow* window = view_->windowHandle();
    const bool alpha = window && window->format().hasAlpha();
    const QRgb page = pageColour().rgba();
    const auto id = uint32_t(view_->winId());
    x11::setBackgroundColour(native->connection(), id, page, alpha);
    QBackingStore* store = view_->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image ||
        !x11::setBackgroundPicture(native->connection(), id, *static_cast<QImage*>(device))) {
        return;
    }
    // After the window's first paint (its first expose, handled by whoever handles it), from
    // the event loop: the server has the paint before the new background.
    class FirstExpose : public QObject {
    public:
        FirstExpose(QWidget* view, QRgb page, bool alpha) : QObject(view), view_(view), page_(page), alpha_(alpha) {}

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Expose && view_ && watched == view_->windowHandle() &&
                view_->windowHandle()->isExposed()) {
                QCoreApplication::instance()->removeEventFilter(this);
                QTimer::singleShot(0, this, [this] { restore(); });
            }
            return false;
        }

    private:
        void restore()
        {
            auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
            if (native && native->connection() && view_) {
                x11::setBackgroundColour(native->connection(), uint32_t(view_->winId()), page_, alpha_);
            }
            if (auto* view = static_cast<View*>(view_.data()); view && view->frameIsBackground()) {
                view->setFrameIsBackground(false);
                // As the attribute, not setUpdatesEnabled, which would mark the whole window.
                view->setAttribute(Qt::WA_UpdatesDisabled, false);
                QCoreApplication::postEvent(view, new QEvent(QEvent::UpdateRequest));
            }
            deleteLater();
        }

        QPointer<QWidget> view_;
        QRgb page_;
        bool alpha_;
    };
    static_cast<View*>(view_.data())->setFrameIsBackground(true);
    pictureBackground_ = new FirstExpose(view_, page, alpha);
#endif
}

#endif

}  // namespace plenora::lumen
