// A tiny app module for the engine tests. Its first argument picks what the entry does; the root
// view it hands over is a label that shows the bytes of every argument in hex and counts its
// paints, so that a test can see what reached the module and that a frame was painted.
#include "engine/lumen_app.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

class RootLabel : public QLabel {
public:
    explicit RootLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent)
    {
        setObjectName(QStringLiteral("test_root"));
        setProperty("paints", 0);
        setProperty("moves", 0);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        setProperty("paints", property("paints").toInt() + 1);
        QLabel::paintEvent(event);
    }
    // Counts the moves to another parent after it was made.
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::ParentChange) {
            setProperty("moves", property("moves").toInt() + 1);
        }
        QLabel::changeEvent(event);
    }
};

QString hexOfArguments(const LumenAppArgs* args)
{
    QStringList parts;
    for (int i = 0; i < args->argc; ++i) {
        parts << QString::fromLatin1(QByteArray(args->argv[i]).toHex().toUpper());
    }
    return parts.join(QLatin1Char(' '));
}

RootLabel* rootFor(const LumenAppArgs* args)
{
    auto* root = new RootLabel(hexOfArguments(args));
    root->setProperty("assets", QString::fromUtf8(args->assets_path ? args->assets_path : ""));
    return root;
}

// Answers with the message's bytes reversed.
void echoReversed(LumenMessengerRef messenger, const char*, const uint8_t* message, size_t size,
                  LumenMessageResponseHandleRef response, void* userData)
{
    const auto* args = static_cast<const LumenAppArgs*>(userData);
    std::string reversed(reinterpret_cast<const char*>(message), size);
    std::reverse(reversed.begin(), reversed.end());
    args->messenger_send_response(messenger, response, reinterpret_cast<const uint8_t*>(reversed.data()),
                                  reversed.size());
}

// The engine keeps the args alive while its controller lives; a copy keeps the tests honest.
LumenAppArgs saved;

}  // namespace

extern "C" __attribute__((visibility("default"))) int lumen_app_main(const LumenAppArgs* args)
{
    const std::string mode = args->argc > 0 ? args->argv[0] : "";
    saved = *args;
    if (mode == "root") {
        args->set_root_view(args->engine, rootFor(args));
        return LUMEN_APP_OK;
    }
    if (mode == "later") {
        QWidget* root = rootFor(args);
        QTimer::singleShot(0, [root] { saved.set_root_view(saved.engine, root); });
        return LUMEN_APP_PENDING;
    }
    if (mode == "inView") {
        // Made where the engine shows it.
        auto* root = new RootLabel(QStringLiteral("in view"), static_cast<QWidget*>(args->root_parent));
        root->setProperty("madeIn", QVariant::fromValue(reinterpret_cast<quintptr>(args->root_parent)));
        args->set_root_view(args->engine, root);
        return LUMEN_APP_OK;
    }
    if (mode == "scroll") {
        // A row that fits the view's width in a scroll area with a horizontal scroll bar as
        // needed, over the root label; made before anything is laid out, as a page is.
        auto* root = new QWidget(static_cast<QWidget*>(args->root_parent));
        auto* column = new QVBoxLayout(root);
        auto* area = new QScrollArea(root);
        area->setObjectName(QStringLiteral("test_scroll"));
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* row = new QWidget();
        auto* buttons = new QHBoxLayout(row);
        for (int i = 0; i < 4; ++i) {
            auto* cell = new QLabel(QStringLiteral("cell"));
            cell->setMinimumWidth(40);
            buttons->addWidget(cell);
        }
        area->setWidget(row);
        area->setFixedHeight(60);
        column->addWidget(area);
        column->addWidget(rootFor(args), 1);
        args->set_root_view(args->engine, root);
        return LUMEN_APP_OK;
    }
    if (mode == "busy") {
        // Hands over its view, then holds the UI thread for good, as a handler that never
        // returns would.
        args->set_root_view(args->engine, rootFor(args));
        QTimer::singleShot(300, [] {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        return LUMEN_APP_OK;
    }
    if (mode == "noview") {
        return LUMEN_APP_OK;
    }
    if (mode == "code") {
        return 7;
    }
    if (mode == "throw") {
        throw std::runtime_error("boom");
    }
    if (mode == "failEarly") {
        args->fail(args->engine, "setup broke");
        return LUMEN_APP_PENDING;
    }
    if (mode == "failLater") {
        args->set_root_view(args->engine, rootFor(args));
        QTimer::singleShot(0, [] { saved.fail(saved.engine, "config broke"); });
        return LUMEN_APP_PENDING;
    }
    if (mode == "echo") {
        args->messenger_set_callback(args->messenger, "test/echo", &echoReversed, &saved);
        args->set_root_view(args->engine, rootFor(args));
        return LUMEN_APP_OK;
    }
    return 99;
}

extern "C" __attribute__((visibility("default"))) int alternate_main(const LumenAppArgs* args)
{
    args->set_root_view(args->engine, new RootLabel(QStringLiteral("alternate")));
    return LUMEN_APP_OK;
}
