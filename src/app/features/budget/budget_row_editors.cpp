#include "features/budget/budget_row_editors.h"

#include "core/theme/themed_label.h"
#include "data/repositories/budget_repository.h"
#include "features/budget/amount_text.h"
#include "features/budget/excel_editors.h"
#include "features/budget/excel_row.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/single_flight.h"

#include <QPointer>

#include <QSet>

namespace plenora {

// --- MoneyField ------------------------------------------------------------------------------

MoneyField MoneyField::amount()
{
    return {[](const BudgetEntry& e) { return std::optional<double>(e.amount()); },
            [](const BudgetEntry& e, double v) {
                BudgetEntry::Changes c;
                c.amount = v;
                return e.copyWith(c);
            }};
}

MoneyField MoneyField::budgetedAmount()
{
    return {[](const BudgetEntry& e) { return e.budgetedAmount(); },
            [](const BudgetEntry& e, double v) {
                BudgetEntry::Changes c;
                c.budgetedAmount = std::optional<double>(v);
                return e.copyWith(c);
            }};
}

MoneyField MoneyField::paidAmount()
{
    return {[](const BudgetEntry& e) { return e.paidAmount(); },
            [](const BudgetEntry& e, double v) {
                BudgetEntry::Changes c;
                c.paidAmount = std::optional<double>(v);
                return e.copyWith(c);
            }};
}

MoneyField MoneyField::goalTarget()
{
    return {[](const BudgetEntry& e) { return e.goalTarget(); },
            [](const BudgetEntry& e, double v) {
                BudgetEntry::Changes c;
                c.goalTarget = std::optional<double>(v);
                return e.copyWith(c);
            }};
}

// --- BudgetEntryLedger -----------------------------------------------------------------------

bool BudgetEntryLedger::received(const BudgetEntry& entry)
{
    Record& r = records_[entry.id()];
    // A list read after the last write has ended holds that write: from here the list is the
    // newest form again.
    if (r.pending == 0) {
        r.sent.reset();
        unsettled_.remove(entry.id());
    }
    std::optional<BudgetEntry>& emitted = r.emitted;
    if (emitted && *emitted == entry) {
        return false;
    }
    emitted = entry;
    return true;
}

void BudgetEntryLedger::keepOnly(const std::vector<BudgetEntry>& entries)
{
    QSet<QString> ids;
    ids.reserve(qsizetype(entries.size()));
    for (const BudgetEntry& e : entries) {
        ids.insert(e.id());
    }
    for (auto it = records_.begin(); it != records_.end();) {
        if (ids.contains(it->first)) {
            ++it;
        } else {
            unsettled_.remove(it->first);
            it = records_.erase(it);
        }
    }
}

std::optional<BudgetEntry> BudgetEntryLedger::latest(const QString& id) const
{
    const auto it = records_.find(id);
    if (it == records_.end()) {
        return std::nullopt;
    }
    const Record& r = it->second;
    return r.sent ? r.sent : r.emitted;
}

int BudgetEntryLedger::pending(const QString& id) const
{
    const auto it = records_.find(id);
    return it == records_.end() ? 0 : it->second.pending;
}

void BudgetEntryLedger::write(const std::shared_ptr<BudgetRepository>& repository, BudgetEntry entry, Done done)
{
    if (!repository) {
        return;
    }
    Record& r = records_[entry.id()];
    r.sent = entry;
    ++r.pending;
    unsettled_.insert(entry.id());
    // Not awaited: the table follows the month's live list.
    run(shared_from_this(), repository, std::move(entry), std::move(done));
}

QCoro::Task<void> BudgetEntryLedger::run(std::shared_ptr<BudgetEntryLedger> self,
                                         std::shared_ptr<BudgetRepository> repository, BudgetEntry entry, Done done)
{
    const QString id = entry.id();
    bool stored = true;
    try {
        QCoro::Task<void> update = repository->updateEntry(std::move(entry));
        co_await std::move(update);
    } catch (...) {
        // The repository has told the user; the stored entry stays as it was.
        stored = false;
    }
    const auto it = self->records_.find(id);
    // The sent form stays the newest until the month's list has been read again after it; when
    // the last write under way failed, nothing will be read again, and the stored form is the
    // newest.
    if (it != self->records_.end() && it->second.pending > 0) {
        --it->second.pending;
        if (!stored && it->second.pending == 0) {
            it->second.sent.reset();
            self->unsettled_.remove(id);
        }
    }
    if (done) {
        done(stored);
    }
}

// --- BudgetRowEditors ------------------------------------------------------------------------

namespace {

// What an editor knows of its own writes: whether the user has changed its text, and how many
// of its writes are under way.
struct EditorState {
    bool edited = false;
    int pending = 0;
};

// Marks the editor as not saved when, once changed and with no write of it under way, it says
// another value than the newest known form of the entry (what is stored, or what a write under
// way or just ended sends). A value of none (a text that is no number) never agrees.
template <typename Value>
void markAgreement(ExcelTextField* field, const EditorState& state, const std::optional<Value>& shown,
                   const std::optional<Value>& stored)
{
    if (field) {
        field->setUnsaved(state.edited && state.pending == 0 && (!shown || !stored || *shown != *stored));
    }
}

}  // namespace

void BudgetRowEditors::writeChange(const std::function<BudgetEntry(const BudgetEntry&)>& change,
                                   std::function<void(bool)> done)
{
    const std::optional<BudgetEntry> base = ledger_->latest(id_);
    if (!base) {
        return;
    }
    ledger_->write(container_.read(budgetRepositoryProvider), change(*base),
                   [this, alive = guard_.token(), done = std::move(done)](bool stored) {
                       if (!alive) {
                           return;
                       }
                       if (done) {
                           done(stored);
                       }
                       if (!stored) {
                           writeFailed();
                       }
                   });
}

void BudgetRowEditors::writeFailed()
{
    if (const std::optional<BudgetEntry> shown = ledger_->latest(id_)) {
        refresh(*shown);
    }
}

BudgetRowEditors::BudgetRowEditors(platform::ProviderContainer& container, std::shared_ptr<BudgetEntryLedger> ledger,
                                   QString id, ExcelRow* row)
    : container_(container), ledger_(std::move(ledger)), id_(std::move(id)), row_(row)
{
}

BudgetEntry BudgetRowEditors::entry() const { return *ledger_->latest(id_); }

ExcelCell* BudgetRowEditors::title(int flex)
{
    auto state = std::make_shared<EditorState>();
    auto field = std::make_shared<QPointer<ExcelTextField>>();
    // Whether the text agrees with the stored title.
    auto check = [this, state, field] {
        if (*field) {
            const std::optional<BudgetEntry> known = ledger_->latest(id_);
            markAgreement(field->data(), *state, std::optional<QString>((*field)->text()),
                          known ? std::optional<QString>(known->title()) : std::nullopt);
        }
    };
    auto onChanged = [this, row = guard_.token(), state, check](const QString& text) {
        if (!row) {
            return;
        }
        state->edited = true;
        ++state->pending;
        writeChange(
            [&text](const BudgetEntry& e) {
                BudgetEntry::Changes c;
                c.title = text;
                return e.copyWith(c);
            },
            [state, check](bool) {
                --state->pending;
                check();
            });
        check();
    };
    *field = excelTextField(onChanged, entry().title());
    return custom(new ExcelCell(field->data(), flex), [check](const BudgetEntry&) { check(); });
}

ExcelCell* BudgetRowEditors::money(int flex, MoneyField field, ExcelAlign align)
{
    const double shown = field.read(entry()).value_or(0.0);
    auto state = std::make_shared<EditorState>();
    auto editor = std::make_shared<QPointer<ExcelTextField>>();
    // Whether the text says the stored value (a text that is no number never does).
    auto check = [this, state, editor, read = field.read] {
        if (*editor) {
            const std::optional<BudgetEntry> known = ledger_->latest(id_);
            markAgreement(editor->data(), *state, parseMoneyCellText((*editor)->text()),
                          known ? std::optional<double>(read(*known).value_or(0.0)) : std::nullopt);
        }
    };
    auto onChanged = [this, row = guard_.token(), state, check, write = field.write](const QString& text) {
        if (!row) {
            return;
        }
        state->edited = true;
        const std::optional<double> value = parseMoneyCellText(text);
        if (value) {
            ++state->pending;
            writeChange([&write, v = *value](const BudgetEntry& e) { return write(e, v); },
                        [state, check](bool) {
                            --state->pending;
                            check();
                        });
        }
        check();
    };
    *editor = excelTextField(onChanged, QString::number(shown, 'f', 2), align, true);
    return custom(new ExcelCell(editor->data(), flex, false, align), [check](const BudgetEntry&) { check(); });
}

ExcelCell* BudgetRowEditors::paid(int flex)
{
    auto onChanged = [this, row = guard_.token()](bool value) {
        if (!row) {
            return;
        }
        writeChange(
            [value](const BudgetEntry& e) {
                BudgetEntry::Changes c;
                c.isPaid = value;
                return e.copyWith(c);
            },
            {});
    };
    ExcelCheckbox* box = excelCheckbox(onChanged, entry().isPaid());
    QPointer<ExcelCheckbox> guard(box);
    return custom(new ExcelCell(box, flex), [guard](const BudgetEntry& e) {
        if (guard) {
            guard->setValue(e.isPaid());
        }
    });
}

ExcelCell* BudgetRowEditors::deleteButton(int flex)
{
    auto* button = new platform::ui::IconButton(QStringLiteral("delete"));
    button->setObjectName(QStringLiteral("budgetRowDelete"));
    button->setIconSize(18);
    button->setFixedSize(40, 40);
    // The row goes with the next list; a click while the delete runs is ignored.
    (new platform::ui::SingleFlight(button))->bind(button, [container = &container_, id = id_] {
        return container->read(budgetRepositoryProvider)->deleteEntry(id);
    });
    return custom(new ExcelCell(button, flex));
}

ExcelCell* BudgetRowEditors::text(int flex, std::function<QString(const BudgetEntry&)> textOf, ExcelAlign align,
                                  bool bold)
{
    ExcelCell* cell = ExcelCell::text(textOf(entry()), flex, false, align, bold);
    if (align == ExcelAlign::left) {
        // One line in its cell; a longer text is cut, in full as the tooltip.
        cell->label()->setElideMode(Qt::ElideRight);
    }
    QPointer<ExcelCell> guard(cell);
    return custom(cell, [guard, textOf = std::move(textOf)](const BudgetEntry& e) {
        if (guard) {
            guard->setText(textOf(e));
        }
    });
}

ExcelCell* BudgetRowEditors::custom(ExcelCell* cell, std::function<void(const BudgetEntry&)> update)
{
    row_->addCell(cell);
    if (update) {
        updates_.push_back(std::move(update));
    }
    return cell;
}

void BudgetRowEditors::refresh(const BudgetEntry& entry)
{
    for (const auto& update : updates_) {
        update(entry);
    }
}

}  // namespace plenora
