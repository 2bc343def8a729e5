#include "features/budget/excel_page.h"

#include "shared/widgets/scroll_column.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace plenora {

QVBoxLayout* makeSheetPageColumn(QWidget* page)
{
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    // The end keeps room for the shell's brain-dump button, which stands over the page's lower left.
    const auto [scroll, body, column] = makeScrollColumn(QMargins(16, 16, 16, 96), 0);
    scroll->setObjectName(QStringLiteral("sheetPageScroll"));
    outer->addWidget(scroll);
    return column;
}

void placeInSheetPage(QWidget* page, QWidget* content)
{
    QVBoxLayout* column = makeSheetPageColumn(page);
    column->addWidget(content);
    column->addStretch(1);
}

}  // namespace plenora
