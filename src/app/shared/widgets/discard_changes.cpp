/*
 * Tracks unsaved work with a named child object on each watched page; holdsUnsavedWork looks for
 * those objects in a window and asks every modal overlay too. mayLeave asks the discard question,
 * and a dynamic property on the page turns away a second way out while the question is open.
 */
#include "shared/widgets/discard_changes.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/modal_overlay.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace plenora {

namespace {

constexpr const char* kAsking = "plenoraAskingDiscard";

// What a watched page has not saved, as a child of the page.
class UnsavedWork : public QObject {
public:
    // A child of the page, so it is destroyed with it.
    UnsavedWork(QWidget* page, std::function<bool()> unsaved) : QObject(page), unsaved_(std::move(unsaved))
    {
        setObjectName(QStringLiteral("plenoraUnsavedWork"));
    }
    // An empty function counts as nothing unsaved.
    bool holds() const { return unsaved_ && unsaved_(); }

private:
    std::function<bool()> unsaved_;
};

}  // namespace

void watchUnsavedWork(QWidget* page, std::function<bool()> unsaved)
{
    if (page) {
        new UnsavedWork(page, std::move(unsaved));
    }
}

bool holdsUnsavedWork(const QWidget* window)
{
    if (!window) {
        return false;
    }
    // Searches all descendants with this name; the dynamic_cast skips any other object that
    // happens to share the name.
    for (const QObject* o : window->findChildren<QObject*>(QStringLiteral("plenoraUnsavedWork"))) {
        if (const auto* work = dynamic_cast<const UnsavedWork*>(o); work && work->holds()) {
            return true;
        }
    }
    for (const platform::ui::ModalOverlay* layer : window->findChildren<platform::ui::ModalOverlay*>()) {
        if (layer->hasUnsavedWork()) {
            return true;
        }
    }
    return false;
}

QCoro::Task<bool> mayLeave(QWidget* page, bool unsaved)
{
    if (!unsaved) {
        co_return true;
    }
    // A second way out while the question is open gets false instead of a second dialog.
    if (page->property(kAsking).toBool()) {
        co_return false;
    }
    // The QPointer becomes null if the page is destroyed while the dialog is open.
    QPointer<QWidget> self(page);
    page->setProperty(kAsking, true);
    QCoro::Task<std::optional<bool>> question = platform::ui::confirm(
        page, QStringLiteral("¿Descartar los cambios?"), QStringLiteral("Lo que no guardaste se perderá."),
        QStringLiteral("Descartar"), QStringLiteral("Seguir editando"));
    const std::optional<bool> answer = co_await std::move(question);
    // With the page gone, the answer is false and its property is not touched.
    if (!self) {
        co_return false;
    }
    self->setProperty(kAsking, false);
    // A dismissed question (nullopt) counts as keep editing.
    co_return answer.value_or(false);
}

}  // namespace plenora
