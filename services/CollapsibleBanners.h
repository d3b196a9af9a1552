#pragma once
// The work behind MediationManager's three collapsible banner slots; the slot-numbered
// operations of the manager forward here with their slot.
#include <string>

#include "services/MediationManager.h"

namespace game {

class CollapsibleBanners {
public:
    static void Request(MediationManager& m, int slot);
    static void Create(MediationManager& m, int slot);
    static void ChangePosition(MediationManager& m, int slot, pf::sdk::AdPosition adPos);
    static void Show(MediationManager& m, int slot);
    static void Hide(MediationManager& m, int slot);
    static void Destroy(MediationManager& m, int slot);
    static void LogResponseInfo(MediationManager& m, int slot);
    static void ShowOnPriority(MediationManager& m, int slot);
    static void HideBanners(MediationManager& m, int slot);
    static void CommonHide(MediationManager& m);

    // A random 128-bit identifier as 8-4-4-4-12 lower-case hexadecimal digits.
    static std::string newRequestId(MediationManager& m);

private:
    static void listen(MediationManager& m, int slot);
};

}  // namespace game
