#include "shared/widgets/discard_changes.h"

#include "platform/ui/dialogs.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace plenora {

namespace {
constexpr const char* kAsking = "plenoraAskingDiscard";
}

QCoro::Task<bool> mayLeave(QWidget* page, bool unsaved)
{
    if (!unsaved) {
        co_return true;
    }
    if (page->property(kAsking).toBool()) {
        co_return false;
    }
    QPointer<QWidget> self(page);
    page->setProperty(kAsking, true);
    QCoro::Task<std::optional<bool>> question = platform::ui::confirm(
        page, QStringLiteral("¿Descartar los cambios?"), QStringLiteral("Lo que no guardaste se perderá."),
        QStringLiteral("Descartar"), QStringLiteral("Seguir editando"));
    const std::optional<bool> answer = co_await std::move(question);
    if (!self) {
        co_return false;
    }
    self->setProperty(kAsking, false);
    co_return answer.value_or(false);
}

}  // namespace plenora
