/*
 * Puts a BudgetScreen inside a shown, active top-level window over the fixture's container and
 * database, and gives tests helpers to drive and read it. Tests can pick a month, write entries
 * through the repository, wait for the tab view to load and read the current page's table rows.
 * They can also read entries straight from the database and answer whatever dialog is open. open()
 * must run before any helper that touches screen. The window owns the screen as its Qt parent, so
 * destroying the window also destroys the screen.
 */
#pragma once
// The budget screen over a temp database with the real repository, in a shown window.

#include "app/repositories/repository_fixture.h"
#include "core/providers/date_providers.h"
#include "data/repositories/budget_repository.h"
#include "features/budget/budget_entry_kinds.h"
#include "features/budget/budget_screen.h"
#include "features/budget/budget_tab_view.h"
#include "features/budget/excel_editors.h"
#include "features/budget/excel_table.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <chrono>
#include <memory>

namespace plenora::test {

class BudgetScreenTest : public RepositoryTest {
protected:
    void TearDown() override
    {
        // The window goes first, taking the screen with it, so the screen is gone before the base
        // fixture's teardown runs.
        window.reset();
        RepositoryTest::TearDown();
    }

    BudgetRepository& repo() { return *container->read(budgetRepositoryProvider); }
    void selectMonth(int month) { container->notifier(selectedMonthProvider).set(month); }

    // Adds an entry a little later than the one before (lists put the newest first).
    void put(double amount, const QString& type, int month, const QString& title, BudgetEntryOptions options = {})
    {
        // Stepping the clock two seconds keeps each entry's time apart from the one before, so
        // newest-first lists order them the same way every run; await blocks until the write has
        // ended.
        platform::Clock::advance(std::chrono::seconds(2));
        await(repo().addEntry(amount, type, month, title, options));
    }

    BudgetScreen* open(QSize size = QSize(1100, 800))
    {
        // Assigning a new window destroys any earlier one, together with its screen.
        window = std::make_unique<QWidget>();
        window->resize(size);
        screen = new BudgetScreen(*container, window.get());
        screen->resize(size);
        window->show();
        // Making the window active lets focus and simulated key clicks reach its widgets.
        QApplication::setActiveWindow(window.get());
        return screen;
    }
    bool loaded()
    {
        // False if waitUntil gives up before the tab view has stopped loading and has a page.
        return waitUntil([&] { return !screen->tabView()->isLoading() && screen->tabView()->page(); });
    }
    void selectTab(int index) { screen->tabs()->setCurrentIndex(index); }
    template <typename Page>
    Page* page() const
    {
        return qobject_cast<Page*>(screen->tabView()->page());
    }
    // Needs a current page, since page() is used without a check; it is null when the page holds
    // no ExcelTable.
    ExcelTable* table() const { return screen->tabView()->page()->findChild<ExcelTable*>(); }
    QStringList keys() const
    {
        QStringList out;
        // With no table the list is empty rather than failing.
        if (ExcelTable* t = table()) {
            for (ExcelRow* r : t->rows()) {
                out << r->key();
            }
        }
        return out;
    }
    // With n == 0 it waits for a table that is present but has no rows.
    bool showsRows(int n) { return waitUntil([&] { return table() && table()->rows().size() == n; }); }

    std::vector<BudgetEntry> stored()
    {
        // Every stored entry of every month and type, oldest update first, read from the database
        // rather than from the screen.
        const auto& t = db().budgetEntries();
        return await(db().select(t).orderBy({t.updatedAt().asc()}).get());
    }
    std::optional<BudgetEntry> storedById(const QString& id)
    {
        // Linear scan over all stored entries; nullopt when no entry has the id.
        for (const BudgetEntry& e : stored()) {
            if (e.id() == id) {
                return e;
            }
        }
        return std::nullopt;
    }

    // First Dialog under the window, or null while none is open.
    platform::ui::Dialog* dialog() const { return window->findChild<platform::ui::Dialog*>(); }
    // Types into the dialog's fields in order and presses a button ("" dismisses it).
    void answer(const QStringList& texts, const QString& button)
    {
        // A failed ASSERT here returns from answer only; the calling test goes on unless it checks
        // for a fatal failure.
        ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
        platform::ui::Dialog* d = dialog();
        const QList<QLineEdit*> fields = d->findChildren<QLineEdit*>();
        // More texts than fields fails; fields beyond the texts are left untouched.
        ASSERT_GE(fields.size(), texts.size());
        for (int i = 0; i < texts.size(); ++i) {
            QTest::keyClicks(fields[i], texts[i]);
        }
        if (button.isEmpty()) {
            d->dismiss();
            return;
        }
        for (QPushButton* b : d->actionButtons()) {
            // The button is matched by its exact text.
            if (b->text() == button) {
                b->click();
                return;
            }
        }
        FAIL() << "no button " << button.toStdString();
    }

    static ExcelTextField* editor(ExcelRow* row, int cell)
    {
        // Null when the cell's content is not an ExcelTextField.
        return qobject_cast<ExcelTextField*>(row->cell(cell)->content());
    }

    std::unique_ptr<QWidget> window;
    BudgetScreen* screen = nullptr;
};

}  // namespace plenora::test
