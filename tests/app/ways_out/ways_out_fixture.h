#pragma once
// The router's view in a shown, active window (see RouterViewTest), with the quote service on a
// loopback fake and helpers for the question "¿Descartar los cambios?" and for keys sent as the
// window would deliver them (to the widget that has the focus, else to the window itself).

#include "app/ux/ux_fixture.h"
#include "core/config/service_settings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/modal_overlay.h"
#include "support/await.h"
#include "support/fake_http_server.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace plenora::test {

class WaysOutTest : public RouterViewTest {
protected:
    void SetUp() override
    {
        ServiceSettings::set(ServiceSettings::Key::QuoteApiUrl, server.baseUrl().toString());
        server.on("GET", "/api/today", FakeHttpReply::json(R"([{"q":"Respira","a":"Lao"}])"));
        RouterViewTest::SetUp();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }

public:
    // Open to the tables of cases, whose steps take the test as an argument.
    using RouterViewTest::container;
    using RouterViewTest::current;
    using RouterViewTest::router;
    using RouterViewTest::shell;
    using RouterViewTest::tapSection;
    using RouterViewTest::view;
    using RouterViewTest::window;

    // The page of that type once it is on top and shown.
    template <typename Page>
    Page* shownPage()
    {
        Page* page = nullptr;
        waitUntil([&] {
            page = current<Page>();
            return page != nullptr && page->isVisible();
        });
        return page;
    }

    // The window's close as the window system asks for it (the title bar's close button).
    void closeWindow()
    {
        ASSERT_NE(window->windowHandle(), nullptr);
        window->windowHandle()->close();
        QApplication::processEvents();
    }

    // The question "¿Descartar los cambios?" while it is open.
    platform::ui::Dialog* question() const
    {
        for (platform::ui::Dialog* d : window->findChildren<platform::ui::Dialog*>()) {
            if (d->isFinished() || !d->isVisible()) {
                continue;
            }
            for (QLabel* l : d->findChildren<QLabel*>()) {
                if (l->text() == QStringLiteral("¿Descartar los cambios?")) {
                    return d;
                }
            }
        }
        return nullptr;
    }
    bool asks() { return waitUntil([&] { return question() != nullptr; }); }
    // Presses a button of the question.
    void answer(const QString& label)
    {
        platform::ui::Dialog* d = question();
        ASSERT_NE(d, nullptr);
        for (QPushButton* b : d->actionButtons()) {
            if (b->text() == label) {
                b->click();
                QApplication::processEvents();
                return;
            }
        }
        FAIL() << "no button " << label.toStdString();
    }
    // Waits out the question's own closing, so that later checks see the window as it is.
    bool questionGone() { return waitUntil([&] { return question() == nullptr; }); }

    // A key as the window delivers it: to the focus widget, or to the window when none has it.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : window.get(), key, modifiers);
        QApplication::processEvents();
    }
    // The mouse's back button released over the window's own area (outside every page widget).
    void pressMouseBack(QWidget* over)
    {
        QTest::mouseClick(over, Qt::BackButton, Qt::NoModifier, QPoint(2, 2));
        QApplication::processEvents();
    }

    bool at(const QString& location)
    {
        return waitUntil([&] { return router().currentLocation() == location; });
    }

    FakeHttpServer server;
};

}  // namespace plenora::test
