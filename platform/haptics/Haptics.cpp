/*
 * Records the pulse's real time first, so pulses count even without a backend.
 */
#include "platform/haptics/Haptics.h"

namespace pf {

void Haptics::mediumImpact() {
    times_.push_back(world_.clock().realTime());
    if (backend_) backend_();
}

}  // namespace pf
