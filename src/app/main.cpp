#include "main.h"

#include "engine/lumen_app.h"

#include <QFont>
#include <QLabel>

namespace plenora {

int appMain(const LumenAppArgs* args)
{
    if (!args || !args->set_root_view) {
        return 2;
    }
    // Placeholder root view until start-up lands: the name, centred.
    auto* view = new QLabel(QStringLiteral("Plenora"));
    view->setObjectName(QStringLiteral("placeholder"));
    view->setTextFormat(Qt::PlainText);
    view->setAlignment(Qt::AlignCenter);
    QFont font = view->font();
    font.setPointSize(32);
    view->setFont(font);
    args->set_root_view(args->engine, view);
    return LUMEN_APP_OK;
}

}  // namespace plenora
