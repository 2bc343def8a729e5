#include "features/budget/excel_page.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace plenora {

QVBoxLayout* makeSheetPageColumn(QWidget* page)
{
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("sheetPageScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea#sheetPageScroll { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    auto* body = new QWidget();
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    scroll->setWidget(body);
    return column;
}

void placeInSheetPage(QWidget* page, QWidget* content)
{
    QVBoxLayout* column = makeSheetPageColumn(page);
    column->addWidget(content);
    column->addStretch(1);
}

}  // namespace plenora
