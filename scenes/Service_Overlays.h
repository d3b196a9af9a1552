#pragma once
#include <string>
#include <vector>

#include "kit/Theme.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"
#include "platform/object/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

// Puts the desktop service stand-ins on screen: the full-screen "Test ad" card, the banner
// strips and the consent dialog. The stand-ins only keep models of what a phone SDK would
// draw; this component copies those models into interface widgets every frame, on a canvas of
// its own above every game canvas, and wires the widgets' buttons back to the stand-ins.
// It lives on one object that survives scene changes. With a real SDK installed there is no
// model to show and everything stays hidden.
class Service_Overlays : public pf::Component {
public:
    static pf::Ref<Service_Overlays> instance;

    static constexpr int Sorting_Order = 500;
    // Banner sizes come in density-independent pixels; the 1080-wide reference layout is a
    // 360 dp phone.
    static constexpr float Canvas_Units_Per_Dp = theme::layout::Canvas_Units_Per_Dp;

    // The full-screen advertisement: backdrop, card and its texts.
    struct Ad_Card_Widgets {
        pf::Ref<pf::Object> root;  // the backdrop; inactive while no card is up
        pf::Ref<pf::Button> card;  // tapping the card is a click on the advertisement
        pf::Ref<pf::Text> title;
        pf::Ref<pf::Text> format;
        pf::Ref<pf::Text> adUnit;
        pf::Ref<pf::Text> countdown;  // rewarded formats only
        pf::Ref<pf::Button> close;
        pf::Ref<pf::Text> closeLabel;
    };
    struct Banner_Widgets {
        pf::Ref<pf::Object> root;
        pf::Ref<pf::Image> strip;
        pf::Ref<pf::Text> label;
        // The window size when the strip was last placed, and where that left it: a strip
        // whose place, size and window are unchanged is not laid out again.
        glm::vec2 placedFor{-1, -1};
        glm::vec3 placedAt{0};
    };
    struct Consent_Widgets {
        pf::Ref<pf::Object> root;
        pf::Ref<pf::Text> title;
        pf::Ref<pf::Text> text;
        pf::Ref<pf::Button> consent;
        pf::Ref<pf::Text> consentLabel;
        pf::Ref<pf::Button> decline;
        pf::Ref<pf::Text> declineLabel;
    };

    Ad_Card_Widgets Ad_Card;
    Consent_Widgets Consent;
    // One per banner shown; extra ones are kept inactive for later banners.
    std::vector<Banner_Widgets> Banners;
    std::string bannerText_;  // kept, so the per-frame caption check allocates nothing

    // Text of the rewarded countdown for the seconds left (whole seconds, rounded up).
    static std::string Countdown_Text(double secondsLeft, bool rewardEarned);

    void awake() override;
    void lateUpdate() override;

private:
    void Build();
    void Mirror_Ad_Card();
    void Mirror_Banners();
    void Mirror_Consent();
    Banner_Widgets& Banner_Slot(size_t i);

    bool duplicate_ = false;
    pf::Ref<pf::Object> bannerHolder_;
};

// Creates the overlay object once for the world (a second call returns the live one). The app
// calls it after the services are installed and before the first scene.
Service_Overlays& installServiceOverlays(pf::World& world);

}  // namespace game
