#include "services/Service_Managers.h"

#include "kit/Kit.h"
#include "platform/ui/Canvas.h"
#include "services/AnalyticsMediator.h"
#include "services/FB_RC_Values_Accessor.h"
#include "services/FirebaseConnection.h"
#include "services/GDPRScript.h"
#include "services/MediationManager.h"
#include "services/MediationNetworkManager.h"

namespace game {

namespace {

// Covers the game from the decision to show an app-open ad until it opens or closes. Its
// backdrop takes every press, so nothing is played under the cover.
pf::Object& Build_App_Open_Cover(pf::Object& root, int sortingOrder) {
    auto& panel = root.createChild("AppOpenPanel");
    auto& canvas = panel.addComponent<pf::Canvas>();
    canvas.sortingOrder = sortingOrder;
    auto& back = kit::Screen(panel, "Backdrop", theme::Cover);
    kit::Label(back, "Title", {.anchor = {0.5f, 0.4f}, .size = {1000, 240}}, "Stack Isles", theme::type::Display,
               theme::Title);
    panel.setActive(false);
    return panel;
}

}  // namespace

Service_Managers_Objects buildServiceManagers(pf::World& world, const Service_Managers_Settings& settings) {
    Service_Managers_Objects out;
    const bool needAds = !MediationManager::instance;
    const bool needB = !AnalyticsMediator::instance;
    const bool needA = !FirebaseConnection::instance;
    if (!needAds && !needB && !needA) return out;

    pf::World::BuildScope scope(world);
    // A root object: the managers keep it alive across scene changes when they wake.
    auto& root = world.createObject("Service_Managers");
    out.root = &root;
    if (needAds) {
        out.appOpenPanel = &Build_App_Open_Cover(root, settings.appOpenCoverOrder);
        out.ads = &root.addComponent<MediationManager>();
        out.ads->AppOpenPanel = out.appOpenPanel->ref();
        out.adsStartUp = &root.addComponent<MediationNetworkManager>();
    }
    if (needB) out.analyticsB = &root.addComponent<AnalyticsMediator>();
    if (needA) out.analyticsA = &root.addComponent<FirebaseConnection>();
    if (settings.startUpFlows) {
        out.consent = &root.addComponent<GDPRScript>();
        out.remoteTuning = &root.addComponent<FB_RC_Values_Accessor>();
    }
    return out;
}

}  // namespace game
