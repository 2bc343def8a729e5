/*
 * Builds and runs the new-habit dialog. It puts one title field from makeFormContent and a
 * drop-down of habitTypes() in a platform Dialog whose read callback packs the pressed button, the
 * title and the type key into a QVariantMap. answerOf turns that map back into a NewHabitAnswer,
 * both for the store callback and for the value askNewHabit returns once the dialog's future
 * resolves.
 */
#include "features/habits/new_habit_dialog.h"

#include "features/habits/habits_screen.h"
#include "platform/ui/dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QVariantMap>

namespace plenora {

namespace {

// A missing key reads as false or an empty string, so a variant that is not a map gives save false
// with empty title and type.
NewHabitAnswer answerOf(const QVariant& v)
{
    const QVariantMap m = v.toMap();
    return NewHabitAnswer{m.value(QStringLiteral("save")).toBool(), m.value(QStringLiteral("title")).toString(),
                          m.value(QStringLiteral("type")).toString()};
}

}  // namespace

QCoro::Task<std::optional<NewHabitAnswer>> askNewHabit(QWidget* context, QString initialType, NewHabitStore store)
{
    QList<QLineEdit*> edits;
    QWidget* content = platform::ui::makeFormContent({{QString(), QStringLiteral("Ej. Agua al despertar"), {}, false}},
                                                     &edits);
    auto* types = new QComboBox(content);
    types->setObjectName(QStringLiteral("habitTypeChoice"));
    for (const HabitTypeInfo& t : habitTypes()) {
        types->addItem(t.label, t.key);
    }
    // findData gives -1 when initialType is not a listed key; std::max turns that into 0, so the
    // first type is preselected.
    types->setCurrentIndex(std::max(0, types->findData(initialType)));
    // The drop-down joins the form's column only when the content's layout is a QVBoxLayout.
    if (auto* column = qobject_cast<QVBoxLayout*>(content->layout())) {
        column->addWidget(types);
    }
    // value(0) yields nullptr when the form made no edit; the read callback and the focus step
    // both check for that.
    QLineEdit* title = edits.value(0);
    // Read while the dialog's content still stands.
    auto* dialog = new platform::ui::Dialog(
        context, QStringLiteral("Nuevo hábito"), content,
        {{QStringLiteral("Cancelar"), false}, {QStringLiteral("Guardar"), true}}, [title, types](const QVariant& action) {
            QVariantMap m;
            m.insert(QStringLiteral("save"), action.toBool());
            m.insert(QStringLiteral("title"), title ? title->text() : QString());
            // With no current item the data is empty, so the key falls back to "daily".
            const QString key = types->currentData().toString();
            m.insert(QStringLiteral("type"), key.isEmpty() ? QStringLiteral("daily") : key);
            return QVariant(m);
        },
        [store = std::move(store)](const QVariant& answer) { return store(answerOf(answer)); });
    QFuture<platform::ui::ModalResult> future = dialog->result();
    dialog->open();
    if (title) {
        title->setFocus();
    }
    // Awaiting the QFuture suspends this coroutine and leaves the event loop running until the
    // dialog resolves it.
    const platform::ui::ModalResult r = co_await future;
    if (!r) {
        co_return std::nullopt;
    }
    co_return answerOf(*r);
}

}  // namespace plenora
