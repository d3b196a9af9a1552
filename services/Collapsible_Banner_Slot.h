#pragma once
#include <memory>
#include <string>

#include "platform/sdk/AdsNetwork.h"

namespace game {

class MediationManager;

// One of MediationManager's three collapsible banner slots, and what is done with it. The
// slot's position, ad unit, view and mark stay fields of the manager under the names the scene
// and the logs know (collapsibleBannerPos_N, CollapsibleBannerAdUnitId_N, CollapsibleBanner_N,
// isCollapsibleShow_N); the slot works on them, and the manager's numbered operations forward
// here.
class Collapsible_Banner_Slot {
public:
    using View = std::shared_ptr<pf::sdk::BannerView>;

    Collapsible_Banner_Slot(MediationManager& manager, int number, pf::sdk::AdPosition& pos,
                            std::string& adUnitId, View& view, bool& mark)
        : m_(manager), number_(number), pos_(pos), adUnitId_(adUnitId), view_(view), mark_(mark) {}
    Collapsible_Banner_Slot(const Collapsible_Banner_Slot&) = delete;
    Collapsible_Banner_Slot& operator=(const Collapsible_Banner_Slot&) = delete;

    // A fresh view at the banner size, loading at once: slot 1 shows when loaded (marked
    // shown), slots 2 and 3 wait hidden; slot 3's request carries a new request identifier.
    void Request();
    // A view at the medium rectangle size, listened to, not loaded.
    void Create();
    // Destroys the view, moves the slot, and half a second later requests it again, hidden.
    void ChangePosition(pf::sdk::AdPosition adPos);
    void Show();
    void Hide();
    void Destroy();
    void LogResponseInfo();
    // Shows the slot's view in the band, or the adaptive banner when the slot has none.
    void ShowOnPriority();
    // Hides the view if marked shown, and the adaptive banner if it shows.
    void HideBanners();
    // Common_HideBanners' part: a view marked shown is hidden and its mark cleared.
    void HideIfShown();

    // A random 128-bit identifier as 8-4-4-4-12 lower-case hexadecimal digits.
    static std::string newRequestId(MediationManager& m);

private:
    void Listen();
    // Whether another slot's view is marked shown; hiding the others' (one banner at a time).
    bool Other_Shown() const;
    void Hide_Others();

    MediationManager& m_;
    const int number_;
    pf::sdk::AdPosition& pos_;
    std::string& adUnitId_;
    View& view_;
    bool& mark_;
};

}  // namespace game
