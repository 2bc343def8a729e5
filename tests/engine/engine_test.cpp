// The engine's C interface against a real app module (test_module.cc) loaded with dlopen.
#include "engine/lumen_embedder.h"

#include "support/await.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using plenora::test::waitUntil;

// The app module's path comes from the build as LUMEN_TEST_MODULE.
const std::string kModule = LUMEN_TEST_MODULE;

// A project that owns its strings.
struct Project {
    std::string module = kModule;
    std::string entry;
    std::string assets = "data/lumen_assets";
    std::vector<std::string> args;

    // The C struct points at this object's strings and argv, so the Project must outlive the
    // returned struct and keep its fields unchanged while the struct is used.
    LumenProject native()
    {
        // argv is rebuilt on each call, since the pointers in it go stale if args changes.
        argv.clear();
        for (const std::string& a : args) {
            argv.push_back(a.c_str());
        }
        LumenProject p{};
        // The engine checks struct_size; halving it, as a later test does, gives no engine.
        p.struct_size = sizeof p;
        p.assets_path = assets.c_str();
        p.icu_data_path = "data/icudtl.dat";
        p.app_module_path = module.c_str();
        // An empty entry is passed as null, and no arguments as a null argv with a count of 0.
        p.entry_point = entry.empty() ? nullptr : entry.c_str();
        p.entry_argc = static_cast<int>(argv.size());
        p.entry_argv = argv.empty() ? nullptr : argv.data();
        return p;
    }

    // Holds pointers into args, not strings of its own.
    std::vector<const char*> argv;
};

// What the process writes to its standard error while this lives.
class StderrCapture {
public:
    // The original fd 2 is kept in saved_, and fd 2 is then made to point at a temporary file, so
    // writes from C stdio and from any native code in the process land there.
    StderrCapture() : file_(std::tmpfile()), saved_(::dup(2))
    {
        // Flushing first keeps output buffered before the capture out of the file.
        std::fflush(stderr);
        ::dup2(::fileno(file_), 2);
    }
    ~StderrCapture()
    {
        restore();
        std::fclose(file_);
    }
    // Reading ends the capture: fd 2 is restored first, which flushes what stderr still buffers,
    // then the whole file is read from its start. Later output reaches the real stderr.
    std::string text()
    {
        restore();
        std::string out;
        std::rewind(file_);
        char buffer[512];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) {
            out.append(buffer, n);
        }
        return out;
    }

private:
    // saved_ becomes −1 once restored, so text() and the destructor can both call this and only
    // the first call acts.
    void restore()
    {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, 2);
            ::close(saved_);
            saved_ = -1;
        }
    }
    std::FILE* file_;
    int saved_;
};

// Gives null when the engine cannot be made. The project is copied in, and its strings live only
// for this call.
LumenViewControllerRef start(Project project, int width = 320, int height = 200)
{
    LumenProject native = project.native();
    LumenEngineRef engine = LumenEngineCreate(&native);
    return engine ? LumenViewControllerCreate(width, height, engine) : nullptr;
}

// The native window handle is the view's QWidget, cast back here.
QWidget* viewOf(LumenViewControllerRef controller)
{
    return static_cast<QWidget*>(LumenViewGetNativeWindow(LumenViewControllerGetView(controller)));
}

// test_root is the label the test module makes. This gives null until the module has handed over
// its root, as the later start-up test shows.
QLabel* rootOf(LumenViewControllerRef controller)
{
    QWidget* view = viewOf(controller);
    return view ? view->findChild<QLabel*>(QStringLiteral("test_root")) : nullptr;
}

// Destroys the view controller when the test scope ends, also after an early ASSERT return.
struct Controller {
    explicit Controller(LumenViewControllerRef ref) : ref(ref) {}
    ~Controller() { LumenViewControllerDestroy(ref); }
    LumenViewControllerRef ref;
};

// --- starting ---------------------------------------------------------------------------------

struct FailureCase {
    const char* name;
    std::string module;  // empty: the test module
    std::string entry;
    std::string mode;
    std::string line;  // part of the line on the standard error
};

// Prints only the case name in gtest messages.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class StartFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StartFailure, GivesNoControllerAndSaysWhy)
{
    const FailureCase& c = GetParam();
    plenora::test::TempDir dir;
    Project project;
    // missing: a path in the new temp folder that is never written.
    if (c.module == "missing") {
        project.module = dir.file(QStringLiteral("app.so")).toStdString();
    } else if (c.module == "garbage") {
        QFile file(dir.file(QStringLiteral("app.so")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a shared library");
        file.close();
        project.module = file.fileName().toStdString();
    }
    project.entry = c.entry;
    // The first argument is the mode that tells the test module how to behave.
    project.args = {c.mode};

    // The capture covers only the start, so the message checked comes from it.
    StderrCapture err;
    LumenViewControllerRef controller = start(project);
    const std::string text = err.text();
    EXPECT_EQ(controller, nullptr);
    // rfind at position 0 matches only at the start, so the output must begin with "lumen: ".
    EXPECT_EQ(text.rfind("lumen: ", 0), 0u) << text;
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
    // The null controller is destroyed too, so the call must accept null.
    LumenViewControllerDestroy(controller);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, StartFailure,
    ::testing::Values(FailureCase{"ModuleMissing", "missing", "", "root", "the app module is missing: /"},
                      FailureCase{"NotALibrary", "garbage", "", "root", "cannot load the app module /"},
                      FailureCase{"NoEntry", "", "no_such_entry", "root", "has no entry no_such_entry"},
                      FailureCase{"NoRootView", "", "", "noview", "the app module handed over no root view"},
                      FailureCase{"EntryCode", "", "", "code", "entry failed with code 7"},
                      FailureCase{"EntryThrows", "", "", "throw", "entry failed: boom"},
                      FailureCase{"FailBeforeReturn", "", "", "failEarly", "failed to start: setup broke"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Engine, MalformedProjectGivesNoEngine)
{
    Project project;
    // An empty module path, half a struct size and a null project each give no engine.
    project.module.clear();
    LumenProject native = project.native();
    EXPECT_EQ(LumenEngineCreate(&native), nullptr);
    Project small;
    native = small.native();
    native.struct_size = sizeof(LumenProject) / 2;
    EXPECT_EQ(LumenEngineCreate(&native), nullptr);
    EXPECT_EQ(LumenEngineCreate(nullptr), nullptr);
}

TEST(Engine, ArgumentsReachTheModuleAsUtf8AndTheViewHoldsItsRoot)
{
    Project project;
    project.args = {"root", "a", "\xC3\xBC"};  // "ü"
    Controller controller(start(project, 300, 150));
    ASSERT_NE(controller.ref, nullptr);

    QWidget* view = viewOf(controller.ref);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isWindow());
    // The new view is a hidden top-level window at the requested size; the frame tests show it
    // themselves.
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(view->size(), QSize(300, 150));
    QLabel* root = rootOf(controller.ref);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(), QStringLiteral("726F6F74 61 C3BC"));
    // Relative project paths are taken against the executable's folder.
    const QString assets = root->property("assets").toString();
    EXPECT_EQ(assets, QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/lumen_assets")));
}

TEST(Engine, ARootMadeInTheViewItIsShownInStaysWhereItWasMade)
{
    const struct {
        const char* mode;
        int moves;  // to another parent after it was made
    } cases[] = {{"inView", 0}, {"root", 1}};
    // In inView mode the module makes its root inside the view, and it is never moved. In root
    // mode it is made elsewhere and moved once into the view.
    for (const auto& c : cases) {
        Project project;
        project.args = {c.mode};
        Controller controller(start(project));
        ASSERT_NE(controller.ref, nullptr) << c.mode;
        QWidget* view = viewOf(controller.ref);
        QLabel* root = rootOf(controller.ref);
        ASSERT_NE(root, nullptr) << c.mode;
        EXPECT_EQ(root->parentWidget(), view) << c.mode;
        EXPECT_EQ(root->property("moves").toInt(), c.moves) << c.mode;
        if (std::string(c.mode) == "inView") {
            EXPECT_EQ(root->property("madeIn").value<quintptr>(), reinterpret_cast<quintptr>(view))
                << "the module is told the view";
        }
    }
}

TEST(Engine, FindsARelativeModuleFromAnyWorkingFolderAndANamedEntry)
{
    // The working folder becomes /, so the relative module path can resolve only against the
    // executable's folder.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral("/")));
    Project project;
    project.module = QDir(QCoreApplication::applicationDirPath()).relativeFilePath(QString::fromStdString(kModule)).toStdString();
    ASSERT_NE(project.module.front(), '/');
    project.entry = "alternate_main";
    LumenViewControllerRef ref = start(project);
    // The old working folder is restored before any ASSERT can return early and leave it at /.
    QDir::setCurrent(before);

    Controller controller(ref);
    ASSERT_NE(controller.ref, nullptr);
    QWidget* view = viewOf(controller.ref);
    ASSERT_NE(view, nullptr);
    QLabel* root = view->findChild<QLabel*>(QStringLiteral("test_root"));
    ASSERT_NE(root, nullptr);
    // alternate is the text the named entry gives its root, so this shows the named entry ran.
    EXPECT_EQ(root->text(), QStringLiteral("alternate"));
}

TEST(Engine, FailureAfterTheEntryReturnedEndsTheEventLoopWithCodeOne)
{
    Project project;
    // failLater: start-up succeeds, and the module fails after its entry has returned.
    project.args = {"failLater"};
    Controller controller(start(project));
    ASSERT_NE(controller.ref, nullptr);
    // The capture starts after start-up, so only the later failure is in it.
    StderrCapture err;
    // If no failure ends the loop, this ends it with 99 after five seconds, and the check fails
    // instead of hanging.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 1);
    EXPECT_NE(err.text().find("lumen: the app module failed: config broke"), std::string::npos);
}

// --- frames -----------------------------------------------------------------------------------

struct FrameProbe {
    int calls = 0;
    // −1 until a call finds the root.
    int rootPaintsAtCall = -1;
    bool viewVisibleAtCall = true;
    bool onUiThread = false;
    LumenViewControllerRef controller = nullptr;

    static void callback(void* self)
    {
        auto* probe = static_cast<FrameProbe*>(self);
        ++probe->calls;
        // qApp->thread() is the thread the application was made on.
        probe->onUiThread = QThread::currentThread() == qApp->thread();
        if (QLabel* root = rootOf(probe->controller)) {
            probe->rootPaintsAtCall = root->property("paints").toInt();
        }
        probe->viewVisibleAtCall = viewOf(probe->controller)->isVisible();
    }
};

TEST(Engine, NextFrameFiresOnceAfterARootViewHandedOverLaterWasPainted)
{
    Project project;
    project.args = {"later"};
    Controller controller(start(project));
    ASSERT_NE(controller.ref, nullptr);
    EXPECT_EQ(rootOf(controller.ref), nullptr);  // start-up still pending

    FrameProbe probe;
    probe.controller = controller.ref;
    LumenEngineRef engine = LumenViewControllerGetEngine(controller.ref);
    LumenEngineSetNextFrameCallback(engine, &FrameProbe::callback, &probe);
    LumenViewControllerForceRedraw(controller.ref);  // nothing to draw yet
    EXPECT_EQ(probe.calls, 0);

    ASSERT_TRUE(waitUntil([&] { return probe.calls > 0; }));
    // The root had been painted at least once when the callback ran, and the view was still
    // hidden, so the frame comes before any show.
    EXPECT_GE(probe.rootPaintsAtCall, 1);
    EXPECT_FALSE(probe.viewVisibleAtCall);
    EXPECT_TRUE(probe.onUiThread);

    // Once: later frames do not call it again until it is set again.
    LumenViewControllerForceRedraw(controller.ref);
    // A short wait that must run out: a second call within 100 ms would mean the callback stayed
    // set.
    EXPECT_FALSE(waitUntil([&] { return probe.calls > 1; }, std::chrono::milliseconds(100)));

    LumenEngineSetNextFrameCallback(engine, &FrameProbe::callback, &probe);
    LumenViewControllerForceRedraw(controller.ref);
    EXPECT_EQ(probe.calls, 1);  // never from inside the call
    ASSERT_TRUE(waitUntil([&] { return probe.calls == 2; }));
}

// The first frame is painted before the view is shown; what changes between that frame and the
// window's first paint on screen must still reach the window, as must what changes after it.
TEST(Engine, ChangesAfterTheFirstFrameReachTheShownWindow)
{
    Project project;
    project.args = {"root"};
    Controller controller(start(project));
    ASSERT_NE(controller.ref, nullptr);
    FrameProbe probe;
    probe.controller = controller.ref;
    LumenEngineSetNextFrameCallback(LumenViewControllerGetEngine(controller.ref), &FrameProbe::callback, &probe);
    LumenViewControllerForceRedraw(controller.ref);
    ASSERT_TRUE(waitUntil([&] { return probe.calls > 0; }));

    QWidget* view = viewOf(controller.ref);
    QLabel* root = rootOf(controller.ref);
    ASSERT_NE(root, nullptr);
    // A Window palette colour with auto fill makes the label paint its whole background in that
    // colour.
    const auto fill = [root](const QColor& colour) {
        QPalette palette = root->palette();
        palette.setColor(QPalette::Window, colour);
        root->setPalette(palette);
        root->setAutoFillBackground(true);
    };
    // The colour of the window's own picture at a corner of the root, away from its text.
    const auto shown = [view] {
        const QImage picture = view->screen()->grabWindow(view->winId()).toImage();
        // A null grab gives an invalid colour that never equals the expected one, so the wait
        // times out rather than passes.
        return picture.isNull() ? QColor() : picture.pixelColor(2, 2);
    };

    const QColor beforeShown(20, 160, 60);
    fill(beforeShown);
    view->show();
    // Pixels are compared only once the window is exposed on screen.
    ASSERT_TRUE(waitUntil([&] { return view->windowHandle() && view->windowHandle()->isExposed(); }));
    // The colour was set after the first frame but before the show, so the window must not keep
    // that frame's picture.
    EXPECT_TRUE(waitUntil([&] { return shown() == beforeShown; })) << shown().name().toStdString();

    const QColor afterShown(200, 40, 90);
    fill(afterShown);
    EXPECT_TRUE(waitUntil([&] { return shown() == afterShown; })) << shown().name().toStdString();
    // Hidden so the window does not stay on screen for the next test.
    view->hide();
}

// As the host does: the window is shown from the first frame's callback. It then shows that
// frame as it was painted, with no widget painted again for it, and from then on only what
// changes is painted, a change made between the show and the first paint on screen included.
struct ShowAtFrame {
    LumenViewControllerRef controller = nullptr;
    QColor changeAtShow;  // given to the root from the event loop right after the show, if valid
    // −1 when no root is found at the callback.
    int rootPaintsAtShow = -1;

    static void callback(void* self)
    {
        auto* show = static_cast<ShowAtFrame*>(self);
        QLabel* root = rootOf(show->controller);
        show->rootPaintsAtShow = root ? root->property("paints").toInt() : -1;
        // As the Linux host does: the view takes the focus, is shown and made the active window.
        QWidget* view = viewOf(show->controller);
        view->setFocusPolicy(Qt::StrongFocus);
        view->setFocus();
        view->showNormal();
        view->activateWindow();
        if (show->changeAtShow.isValid()) {
            // Queued, so the change runs from the event loop after the callback returns: between
            // the show and the first paint on screen.
            QMetaObject::invokeMethod(root, [root, colour = show->changeAtShow] { fillRoot(root, colour); },
                                      Qt::QueuedConnection);
        }
    }
    // The same fill as in the earlier test, shared by the callback and the test below.
    static void fillRoot(QLabel* root, const QColor& colour)
    {
        QPalette palette = root->palette();
        palette.setColor(QPalette::Window, colour);
        root->setPalette(palette);
        root->setAutoFillBackground(true);
    }
};

TEST(Engine, AWindowShownAtTheFirstFrameShowsItAsPaintedAndThenPaintsOnlyWhatChanges)
{
    const QColor painted(20, 160, 60);
    const QColor changed(200, 40, 90);
    for (const bool changeAtShow : {false, true}) {
        SCOPED_TRACE(changeAtShow ? "a change queued at the show" : "nothing changed at the show");
        Project project;
        project.args = {"root"};
        Controller controller(start(project));
        ASSERT_NE(controller.ref, nullptr);
        QWidget* view = viewOf(controller.ref);
        QLabel* root = rootOf(controller.ref);
        ASSERT_NE(root, nullptr);
        // The colour is set before the first frame, so that frame paints it.
        ShowAtFrame::fillRoot(root, painted);
        ShowAtFrame show;
        show.controller = controller.ref;
        if (changeAtShow) {
            show.changeAtShow = changed;
        }
        LumenEngineSetNextFrameCallback(LumenViewControllerGetEngine(controller.ref), &ShowAtFrame::callback, &show);
        LumenViewControllerForceRedraw(controller.ref);
        ASSERT_TRUE(waitUntil([&] { return view->windowHandle() && view->windowHandle()->isExposed(); }));
        // The root had been painted exactly once at the show: the first frame.
        EXPECT_EQ(show.rootPaintsAtShow, 1);
        const auto shown = [view] {
            const QImage picture = view->screen()->grabWindow(view->winId()).toImage();
            return picture.isNull() ? QColor() : picture.pixelColor(2, 2);
        };

        // With a change queued at the show, the screen must show that change; without one, the
        // first frame as painted.
        const QColor first = changeAtShow ? changed : painted;
        EXPECT_TRUE(waitUntil([&] { return shown() == first; })) << shown().name().toStdString();
        // Given time for any paint still to come: the frame is not painted again, a change once.
        (void)waitUntil([] { return false; }, std::chrono::milliseconds(150));
        // One paint for the frame, plus one for the queued change. A repaint of the frame for the
        // show would raise the count.
        EXPECT_EQ(root->property("paints").toInt(), changeAtShow ? 2 : 1);
        if (!changeAtShow) {
            // A change after the show must cost exactly one more paint.
            ShowAtFrame::fillRoot(root, changed);
            EXPECT_TRUE(waitUntil([&] { return shown() == changed; })) << shown().name().toStdString();
            EXPECT_EQ(root->property("paints").toInt(), 2);
        }
        view->hide();
    }
}

// A scroll area lays itself out anew as the hidden view is first laid out, and settles its scroll
// bars in a call it queues to itself: the first frame already shows them as they stay, so that
// the window's first picture shows no scroll bar that goes a moment later.
TEST(Engine, TheFirstFrameShowsAScrollAreasScrollBarsAsTheyStay)
{
    Project project;
    project.args = {"scroll"};
    Controller controller(start(project, 640, 200));
    ASSERT_NE(controller.ref, nullptr);
    FrameProbe probe;
    probe.controller = controller.ref;
    // Starts true, so a callback that never checks the area leaves the test failing.
    bool barShownInFrame = true;
    // Runs FrameProbe's callback, then looks at the scroll area's horizontal bar as the frame
    // leaves it.
    struct Check {
        FrameProbe* probe;
        bool* barShown;
        static void callback(void* self)
        {
            auto* check = static_cast<Check*>(self);
            FrameProbe::callback(check->probe);
            auto* area = viewOf(check->probe->controller)->findChild<QScrollArea*>(QStringLiteral("test_scroll"));
            *check->barShown = area && area->horizontalScrollBar()->isVisibleTo(area);
        }
    } check{&probe, &barShownInFrame};
    LumenEngineSetNextFrameCallback(LumenViewControllerGetEngine(controller.ref), &Check::callback, &check);
    LumenViewControllerForceRedraw(controller.ref);
    ASSERT_TRUE(waitUntil([&] { return probe.calls > 0; }));
    EXPECT_FALSE(barShownInFrame);
}

TEST(Engine, ClearedOrReplacedFrameCallbackIsNotCalled)
{
    Project project;
    project.args = {"root"};
    Controller controller(start(project));
    ASSERT_NE(controller.ref, nullptr);
    LumenEngineRef engine = LumenViewControllerGetEngine(controller.ref);

    FrameProbe first, second;
    first.controller = second.controller = controller.ref;
    LumenEngineSetNextFrameCallback(engine, &FrameProbe::callback, &first);
    // Setting the callback again replaces the earlier one rather than adding a second.
    LumenEngineSetNextFrameCallback(engine, &FrameProbe::callback, &second);
    LumenViewControllerForceRedraw(controller.ref);
    ASSERT_TRUE(waitUntil([&] { return second.calls == 1; }));
    EXPECT_EQ(first.calls, 0);

    LumenEngineSetNextFrameCallback(engine, &FrameProbe::callback, &first);
    // A null callback clears what was set.
    LumenEngineSetNextFrameCallback(engine, nullptr, nullptr);
    LumenViewControllerForceRedraw(controller.ref);
    EXPECT_FALSE(waitUntil([&] { return first.calls > 0; }, std::chrono::milliseconds(100)));
}

// --- channels ---------------------------------------------------------------------------------

struct ReplyProbe {
    // Records each reply: how many came, whether the data was null, the bytes and the thread.
    int calls = 0;
    bool null = false;
    std::string bytes;
    bool onUiThread = false;

    static void reply(const uint8_t* data, size_t size, void* self)
    {
        auto* probe = static_cast<ReplyProbe*>(self);
        ++probe->calls;
        probe->null = data == nullptr;
        // Null data is read as an empty string, so assign never reads through a null pointer.
        probe->bytes.assign(reinterpret_cast<const char*>(data ? data : reinterpret_cast<const uint8_t*>("")), size);
        probe->onUiThread = QThread::currentThread() == qApp->thread();
    }
};

// Returns the send's result: 1 when the send is taken, 0 when it is refused, as the channel tests
// check.
int send(LumenMessengerRef messenger, const char* channel, const std::string& bytes, ReplyProbe* probe)
{
    return LumenMessengerSendWithReply(messenger, channel, reinterpret_cast<const uint8_t*>(bytes.data()),
                                       bytes.size(), &ReplyProbe::reply, probe);
}

// A handler that records what it got and answers as its mode says.
struct Handler {
    // AnswerTwice sends a second response on the same handle; AnswerFromThread answers from
    // another thread.
    enum Mode { AnswerTwice, AnswerFromThread } mode = AnswerTwice;
    std::string channel;
    std::string bytes;

    static void handle(LumenMessengerRef messenger, const char* channel, const uint8_t* message, size_t size,
                       LumenMessageResponseHandleRef response, void* self)
    {
        auto* h = static_cast<Handler*>(self);
        h->channel = channel;
        h->bytes.assign(reinterpret_cast<const char*>(message), size);
        const std::string answer = "got:" + h->bytes;
        // The second answer on one handle must be dropped and logged, as the round-trip test
        // checks.
        if (h->mode == AnswerTwice) {
            LumenMessengerSendResponse(messenger, response, reinterpret_cast<const uint8_t*>(answer.data()),
                                       answer.size());
            LumenMessengerSendResponse(messenger, response, reinterpret_cast<const uint8_t*>("again"), 5);
        } else {
            // The thread is joined inside the handler, so the answer is sent from another thread
            // before the handler returns. answer is captured by value for that thread.
            std::thread([messenger, response, answer] {
                LumenMessengerSendResponse(messenger, response, reinterpret_cast<const uint8_t*>(answer.data()),
                                           answer.size());
            }).join();
        }
    }
};

TEST(EngineChannels, NobodyListeningRepliesNullOnceAndLater)
{
    Project project;
    LumenProject native = project.native();
    // An engine without a view controller, so the test destroys the engine itself.
    LumenEngineRef engine = LumenEngineCreate(&native);
    LumenMessengerRef messenger = LumenEngineGetMessenger(engine);
    ReplyProbe probe;
    EXPECT_EQ(send(messenger, "nobody/here", "hello", &probe), 1);
    EXPECT_EQ(probe.calls, 0);  // never from inside the send
    ASSERT_TRUE(waitUntil([&] { return probe.calls > 0; }));
    // Nobody listening yields one reply with null data and size 0.
    EXPECT_TRUE(probe.null);
    EXPECT_TRUE(probe.bytes.empty());
    EXPECT_FALSE(waitUntil([&] { return probe.calls > 1; }, std::chrono::milliseconds(50)));
    // A null messenger or a null channel is refused with 0.
    EXPECT_EQ(LumenMessengerSendWithReply(nullptr, "x", nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(LumenMessengerSendWithReply(messenger, nullptr, nullptr, 0, nullptr, nullptr), 0);
    LumenEngineDestroy(engine);
}

TEST(EngineChannels, RoundTripsBytesAndAnswersOnlyOnce)
{
    Project project;
    LumenProject native = project.native();
    LumenEngineRef engine = LumenEngineCreate(&native);
    // Plugins and the engine share one messenger.
    LumenPluginRegistrarRef registrar = LumenEngineGetRegistrarForPlugin(engine, "TestPlugin");
    ASSERT_NE(registrar, nullptr);
    // Asking twice for one plugin name gives the same registrar; another name gives another.
    EXPECT_EQ(LumenEngineGetRegistrarForPlugin(engine, "TestPlugin"), registrar);
    EXPECT_NE(LumenEngineGetRegistrarForPlugin(engine, "OtherPlugin"), registrar);
    LumenMessengerRef messenger = LumenPluginRegistrarGetMessenger(registrar);
    EXPECT_EQ(messenger, LumenEngineGetMessenger(engine));

    Handler handler;
    LumenMessengerSetCallback(messenger, "test/plugin", &Handler::handle, &handler);
    // The explicit length keeps the embedded NUL and the 0xff byte, so the bytes must pass through
    // untouched.
    const std::string message("a\0b\xff", 4);
    ReplyProbe probe;
    StderrCapture err;
    send(messenger, "test/plugin", message, &probe);
    ASSERT_TRUE(waitUntil([&] { return probe.calls > 0; }));
    EXPECT_EQ(handler.channel, "test/plugin");
    EXPECT_EQ(handler.bytes, message);
    EXPECT_EQ(probe.bytes, "got:" + message);
    // Only the first answer reaches the probe; the second is only logged.
    EXPECT_FALSE(waitUntil([&] { return probe.calls > 1; }, std::chrono::milliseconds(50)));
    EXPECT_NE(err.text().find("answered twice"), std::string::npos);

    // An answer from another thread still arrives on the UI thread.
    handler.mode = Handler::AnswerFromThread;
    ReplyProbe threaded;
    send(messenger, "test/plugin", "t", &threaded);
    ASSERT_TRUE(waitUntil([&] { return threaded.calls > 0; }));
    EXPECT_EQ(threaded.bytes, "got:t");
    EXPECT_TRUE(threaded.onUiThread);

    // Cleared: nobody listens again.
    LumenMessengerSetCallback(messenger, "test/plugin", nullptr, nullptr);
    ReplyProbe cleared;
    send(messenger, "test/plugin", "x", &cleared);
    ASSERT_TRUE(waitUntil([&] { return cleared.calls > 0; }));
    EXPECT_TRUE(cleared.null);
    LumenEngineDestroy(engine);
}

TEST(EngineChannels, HostReachesAHandlerTheModuleSet)
{
    Project project;
    project.args = {"echo"};
    Controller controller(start(project));
    ASSERT_NE(controller.ref, nullptr);
    LumenMessengerRef messenger = LumenEngineGetMessenger(LumenViewControllerGetEngine(controller.ref));
    ReplyProbe probe;
    send(messenger, "test/echo", "abc", &probe);
    ASSERT_TRUE(waitUntil([&] { return probe.calls > 0; }));
    // The module's echo handler answers with the bytes reversed.
    EXPECT_EQ(probe.bytes, "cba");
}

TEST(EngineChannels, NoReplyAfterTheEngineIsGone)
{
    Project project;
    LumenProject native = project.native();
    LumenEngineRef engine = LumenEngineCreate(&native);
    LumenMessengerRef messenger = LumenEngineGetMessenger(engine);
    // The reply is still pending when the engine goes. The probe outlives the wait, so a late
    // reply would be seen.
    ReplyProbe probe;
    send(messenger, "nobody/here", "x", &probe);
    LumenEngineDestroy(engine);
    EXPECT_FALSE(waitUntil([&] { return probe.calls > 0; }, std::chrono::milliseconds(50)));
}

TEST(EngineChannels, PluginsShutDownNewestFirstWhileTheMessengerIsThere)
{
    Project project;
    LumenProject native = project.native();
    LumenEngineRef engine = LumenEngineCreate(&native);
    struct Plugin {
        std::string name;
        LumenMessengerRef messenger;
        std::vector<std::string>* order;
        // Each plugin clears its own channel while shutting down, which needs the messenger to
        // still exist then.
        static void shutDown(void* self)
        {
            auto* p = static_cast<Plugin*>(self);
            p->order->push_back(p->name);
            LumenMessengerSetCallback(p->messenger, p->name.c_str(), nullptr, nullptr);
        }
    };
    std::vector<std::string> order;
    Plugin first{"First", LumenEngineGetMessenger(engine), &order};
    Plugin second{"Second", LumenEngineGetMessenger(engine), &order};
    LumenPluginRegistrarSetDestructionHandler(LumenEngineGetRegistrarForPlugin(engine, "First"), &Plugin::shutDown,
                                              &first);
    LumenPluginRegistrarSetDestructionHandler(LumenEngineGetRegistrarForPlugin(engine, "Second"), &Plugin::shutDown,
                                              &second);
    LumenEngineDestroy(engine);
    // Registered First, then Second, they shut down Second, then First.
    EXPECT_EQ(order, (std::vector<std::string>{"Second", "First"}));
}

// --- process services -------------------------------------------------------------------------

TEST(Engine, DpiOfTheScreenAnd96ForAnUnknownMonitor)
{
    // The address of an int is no QScreen, so the default 96 comes back.
    int notAScreen = 0;
    EXPECT_EQ(LumenGetDpiForMonitor(&notAScreen), 96u);
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The expected value is the primary screen's logical DPI rounded to the nearest integer.
    const auto expected = static_cast<unsigned>(std::lround(screen->logicalDotsPerInch()));
    EXPECT_EQ(LumenGetDpiForMonitor(screen), expected);
    // A null monitor gives the primary screen's value.
    EXPECT_EQ(LumenGetDpiForMonitor(nullptr), expected);
}

TEST(Engine, ReloadingSystemFontsDropsTheToolkitsFontList)
{
    const QString assets = QStringLiteral(PLENORA_TEST_OUT_DIR "/data/lumen_assets");
    if (QDir(assets + QStringLiteral("/fonts")).isEmpty()) {
        GTEST_SKIP() << "the app's fonts are not built";
    }
    Project project;
    project.assets = assets.toStdString();
    LumenProject native = project.native();
    LumenEngineRef engine = LumenEngineCreate(&native);
    int changes = 0;
    // The context object disconnects the lambda when it goes, before changes goes out of scope.
    QObject context;
    QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, &context, [&] { ++changes; });
    LumenEngineReloadSystemFonts(engine);
    // The reload must make the toolkit announce a changed font database at least once.
    EXPECT_GT(changes, 0);
    LumenEngineDestroy(engine);
}

}  // namespace
