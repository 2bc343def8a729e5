#include "features/wellness/brain_dump_sheet.h"

namespace plenora {

QCoro::Task<void> showBrainDumpSheet(QWidget*, platform::ProviderContainer&)
{
    co_return;
}

}  // namespace plenora
