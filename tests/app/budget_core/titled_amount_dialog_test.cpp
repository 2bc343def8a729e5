/*
 * Opens the titled amount prompt, types a title and an amount, presses Cancelar or Guardar, and
 * checks both the value the task returns and the value passed to the save callback. A value is
 * produced only for Guardar with a title that is not blank once trimmed and an amount the form
 * parser accepts. "12,5", "nan" and an empty amount all give nothing, and " -2.5 " gives −2.5.
 */
#include "features/budget/titled_amount_dialog.h"

#include "platform/ui/dialogs.h"
#include "support/await.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace plenora {
namespace {

using platform::ui::Dialog;

TEST(TitledAmountDialog, StoresAndGivesAValueOnlyForASavedTitleAndReadableAmount)
{
    struct Case {
        const char* title;
        const char* amount;
        int button;  // 0 Cancelar, 1 Guardar
        std::optional<TitledAmount> expected;
    } cases[] = {
        {" Sueldo ", "1500", 1, TitledAmount{QStringLiteral("Sueldo"), 1500}},
        {"Pan dulce", " -2.5 ", 1, TitledAmount{QStringLiteral("Pan dulce"), -2.5}},
        {"Sueldo", "1500", 0, std::nullopt},
        {"   ", "10", 1, std::nullopt},
        {"Pan", "12,5", 1, std::nullopt},
        {"Pan", "nan", 1, std::nullopt},
        {"Pan", "", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " / " + c.amount);
        // A new window for every case means findChild sees only the dialog opened in that case.
        auto window = std::make_unique<QWidget>();
        window->resize(400, 600);
        window->show();
        std::optional<TitledAmount> stored;
        // The prompt returns a task that ends when the dialog closes, and it calls the callback
        // with the value before that.
        auto task = promptTitledAmount(window.get(), QStringLiteral("Nuevo ingreso"),
                                       QStringLiteral("Sueldo, aguinaldo, venta extra…"), QStringLiteral("Monto $"),
                                       [&stored](const TitledAmount& value) {
                                           stored = value;
                                           // The immediately invoked coroutine returns a task that
                                           // has already finished, so the save step adds no
                                           // waiting.
                                           return []() -> QCoro::Task<void> { co_return; }();
                                       });
        auto* dialog = window->findChild<Dialog*>();
        ASSERT_TRUE(dialog);
        // The title field comes before the amount field, which the placeholder checks below
        // confirm.
        const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
        ASSERT_EQ(fields.size(), 2);
        EXPECT_EQ(fields[0]->placeholderText(), QStringLiteral("Sueldo, aguinaldo, venta extra…"));
        EXPECT_EQ(fields[1]->placeholderText(), QStringLiteral("Monto $"));
        QTest::keyClicks(fields[0], QString::fromUtf8(c.title));
        QTest::keyClicks(fields[1], QString::fromUtf8(c.amount));
        ASSERT_EQ(dialog->actionButtons().size(), 2);
        EXPECT_EQ(dialog->actionButtons()[0]->text(), QStringLiteral("Cancelar"));
        EXPECT_EQ(dialog->actionButtons()[1]->text(), QStringLiteral("Guardar"));
        // c.button picks the action by index: 0 is Cancelar and 1 is Guardar.
        dialog->actionButtons()[c.button]->click();
        const std::optional<TitledAmount> got = test::await(std::move(task));
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        // What it gives is what it stored, before it closed.
        ASSERT_EQ(stored.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(got->title, c.expected->title);
            EXPECT_EQ(got->amount, c.expected->amount);
            EXPECT_EQ(stored->title, c.expected->title);
            EXPECT_EQ(stored->amount, c.expected->amount);
        }
    }
}

}  // namespace
}  // namespace plenora
