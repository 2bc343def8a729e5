#include "main.h"

#include "engine/lumen_app.h"

#include <QLabel>

namespace plenora {

int appMain(const LumenAppArgs* args)
{
    // Placeholder root view until start-up lands.
    auto* view = new QLabel(QStringLiteral("Plenora"));
    view->setAlignment(Qt::AlignCenter);
    if (args && args->set_root_view) {
        args->set_root_view(args->engine, view);
    }
    return 0;
}

}  // namespace plenora
