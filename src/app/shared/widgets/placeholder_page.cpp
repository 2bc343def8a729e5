/*
 * Builds an empty page named after its route, with a translucent background so the shell shows
 * through.
 */
#include "shared/widgets/placeholder_page.h"

namespace plenora {

PlaceholderPage::PlaceholderPage(platform::ProviderContainer& container, const char* pageName, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QString::fromLatin1(pageName));
    setAttribute(Qt::WA_TranslucentBackground);
}

}  // namespace plenora
