#include "shared/widgets/scroll_column.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace plenora {

ScrollColumn makeScrollColumn(const QMargins& margins, int spacing)
{
    auto* scroll = new QScrollArea();
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    scroll->setWidget(page);
    page->setAutoFillBackground(false);  // setWidget switched it on
    return {scroll, page, column};
}

}  // namespace plenora
