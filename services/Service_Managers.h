#pragma once
#include "platform/object/Object.h"
#include "platform/object/World.h"

namespace game {

class AnalyticsMediator;
class FB_RC_Values_Accessor;
class FirebaseConnection;
class GDPRScript;
class MediationManager;
class MediationNetworkManager;

// What buildServiceManagers made; all null when every manager was already live.
struct Service_Managers_Objects {
    pf::Object* root = nullptr;  // survives scene changes
    MediationManager* ads = nullptr;
    pf::Object* appOpenPanel = nullptr;  // the manager's AppOpenPanel, built inactive
    MediationNetworkManager* adsStartUp = nullptr;
    AnalyticsMediator* analyticsB = nullptr;
    FirebaseConnection* analyticsA = nullptr;
    GDPRScript* consent = nullptr;                  // only with startUpFlows
    FB_RC_Values_Accessor* remoteTuning = nullptr;  // only with startUpFlows
};

struct Service_Managers_Settings {
    // The consent form and the remote tuning fetch belong to the start of a run (the splash);
    // a scene that only makes sure the managers exist leaves them out.
    bool startUpFlows = true;
    // Drawing order of the app-open cover: over every game screen and the exit dialog, under
    // the desktop service overlays, so that the ad it waits for shows on top of it.
    int appOpenCoverOrder = 400;
};

// Creates, on one root object that survives scene changes, the service managers whose
// `instance` is still empty: the ads manager (with its app-open cover and the ads network's
// start-up), both analytics services and, with startUpFlows, the consent flow and the remote
// tuning. Managers already live are not made again, so a scene may call this every time it is
// built. Opens a World::BuildScope of its own: the components wake when the caller's scope
// closes (or at once when there is none).
Service_Managers_Objects buildServiceManagers(pf::World& world,
                                              const Service_Managers_Settings& settings = {});

}  // namespace game
