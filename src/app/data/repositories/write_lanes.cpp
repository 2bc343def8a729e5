/*
 * Provides each container's WriteLanes, an empty queue made by the provider's factory.
 */
#include "data/repositories/write_lanes.h"

namespace plenora {

const platform::Provider<std::shared_ptr<WriteLanes>> writeLanesProvider{
    "writeLanesProvider", [](platform::Ref&) { return std::make_shared<WriteLanes>(); }};

}  // namespace plenora
