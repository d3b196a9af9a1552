#include "scenes/Service_Overlays.h"

#include <cmath>

#include "kit/Kit.h"

#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/TestAdsNetwork.h"
#include "platform/sdk/TestConsent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game {

pf::Ref<Service_Overlays> Service_Overlays::instance;

namespace {

namespace look = theme::stand_in;
constexpr glm::vec2 Top = theme::layout::Top;
// Anchor y grows downwards: 1 is the bottom edge, so the buttons anchored here have negative y
// offsets to move up into the card.
constexpr glm::vec2 Bottom{0.5f, 1};

// A full-screen dimmed layer that swallows every touch, so nothing beneath reacts.
pf::Object& Backdrop(pf::Object& parent, const char* name) { return kit::Screen(parent, name, look::Backdrop); }

struct Captioned_Button {
    pf::Button* button;
    pf::Text* label;
};

// The stand-ins' buttons: their captions come from the network's form when it shows.
Captioned_Button Make_Button(pf::Object& parent, const char* name, const kit::Place& at, pf::Color color) {
    auto built = kit::Button(parent, name, at,
                             {.color = color, .captionSize = 58, .captionName = "Label", .captionLater = true});
    return {&built.button, built.caption};
}

// Runs every frame for each visible text, so it writes only when the string differs. An empty
// reference is skipped.
void Set_Text(const pf::Ref<pf::Text>& t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}

void Set_Active(const pf::Ref<pf::Object>& o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

void Set_Active(const pf::Ref<pf::Text>& t, bool on) {
    if (t && t->gameObject().activeSelf() != on) t->gameObject().setActive(on);
}

// The presence of the extra decides; its value is not looked at.
bool Collapsible(const pf::sdk::TestBannerView& v) {
    return v.lastRequest().extra("collapsible") != nullptr;
}

}  // namespace

// Works on seconds left: 2.3 gives "Reward in 3" and exactly 1 gives "Reward in 1". The small
// subtraction keeps rounding noise just above a whole number, such as 1.0000001, from reading as
// 2. Negative times are held at 0, and an earned reward wins over any time left.
std::string Service_Overlays::Countdown_Text(double secondsLeft, bool rewardEarned) {
    if (rewardEarned) return "Reward earned";
    // Rounded up: the text reads "Reward in 1" until the very moment the reward is paid.
    const int whole = std::max(0, int(std::ceil(secondsLeft - 1e-6)));
    return "Reward in " + std::to_string(whole);
}

void Service_Overlays::awake() {
    // A second overlay would stack a second card on the first and answer every button twice.
    if (instance && instance.get() != this && &instance->world() == &world()) {
        // Keeps `lateUpdate` away from widgets this copy never built, should it still run before
        // the object is gone.
        duplicate_ = true;
        world().destroy(gameObject());
        return;
    }
    instance = this;
    world().dontDestroyOnLoad(gameObject());
    // `Ad_Card.root` is set by `Build`, so it doubles as the sign that the widgets exist.
    if (!Ad_Card.root) Build();
    // While a test card or the consent form is up the game beneath stands still, as it does
    // behind a real full-screen advertisement.
    pf::World* w = &world();
    world().service<pf::Input>().setModalQuery([w] {
        auto& sdk = pf::sdk::Sdk::of(*w);
        auto* ads = sdk.testAds();
        auto* consent = sdk.testConsent();
        return (ads && ads->overlay().visible) || (consent && consent->dialog().visible);
    });
}

// Children are made in drawing order: banners, then the consent form, then the ad card, which
// therefore covers both. The canvas is reused when the object already has one, as it does when
// `installServiceOverlays` made it.
void Service_Overlays::Build() {
    pf::Object& root = gameObject();
    if (!root.getComponent<pf::Canvas>()) root.addComponent<pf::Canvas>();
    auto* canvas = root.getComponent<pf::Canvas>();
    canvas->sortingOrder = Sorting_Order;

    // Banners first so that a full-screen card or the consent dialog covers them.
    auto& banners = root.createChild("Banners");
    banners.addComponent<pf::RectTransform>().stretch();
    bannerHolder_ = banners.ref();

    {
        auto& back = Backdrop(root, "Consent_Overlay");
        Consent.root = back.ref();
        auto& dialog = kit::Card(back, "Dialog", {.size = {900, 940}}, look::Card);
        Consent.title = kit::Label(dialog, "Title", {.anchor = Top, .size = {800, 130}, .pos = {0, 120}}, "", 80, look::Ink);
        Consent.text =
            kit::Label(dialog, "Text", {.anchor = Top, .size = {780, 320}, .pos = {0, 350}}, "", 50, look::Ink, false);
        auto yes = Make_Button(dialog, "Consent", {.anchor = Bottom, .size = {640, 140}, .pos = {0, -290}}, look::Consent);
        auto no = Make_Button(dialog, "Decline", {.anchor = Bottom, .size = {640, 140}, .pos = {0, -120}}, look::Decline);
        Consent.consent = yes.button;
        Consent.consentLabel = yes.label;
        Consent.decline = no.button;
        Consent.declineLabel = no.label;
        yes.button->addListener(life(), [this] {
            if (auto* c = pf::sdk::Sdk::of(world()).testConsent()) c->consent();
        });
        no.button->addListener(life(), [this] {
            if (auto* c = pf::sdk::Sdk::of(world()).testConsent()) c->decline();
        });
        back.setActive(false);
    }
    {
        auto& back = Backdrop(root, "Ad_Overlay");
        Ad_Card.root = back.ref();
        auto& card = kit::Card(back, "Card", {.size = {860, 1040}}, look::Card);
        // The whole card is a button that reports an ad click; the close button is a child with
        // its own listener.
        Ad_Card.card = card.addComponent<pf::Button>();
        Ad_Card.card->addListener(life(), [this] {
            if (auto* ads = pf::sdk::Sdk::of(world()).testAds()) ads->click();
        });
        Ad_Card.title = kit::Label(card, "Title", {.anchor = Top, .size = {780, 170}, .pos = {0, 180}}, "", 120, look::Ink);
        Ad_Card.format = kit::Label(card, "Format", {.anchor = Top, .size = {780, 90}, .pos = {0, 340}}, "", 62,
                                    look::Soft_Ink, false);
        Ad_Card.adUnit = kit::Label(card, "Ad_Unit", {.anchor = Top, .size = {780, 70}, .pos = {0, 430}}, "", 40,
                                    look::Soft_Ink, false);
        Ad_Card.countdown = kit::Label(card, "Countdown", {.anchor = Top, .size = {780, 110}, .pos = {0, 590}}, "", 68,
                                       look::Countdown);
        auto close = Make_Button(card, "Close", {.anchor = Bottom, .size = {440, 150}, .pos = {0, -150}}, look::Close);
        Ad_Card.close = close.button;
        Ad_Card.closeLabel = close.label;
        close.button->addListener(life(), [this] {
            if (auto* ads = pf::sdk::Sdk::of(world()).testAds()) ads->close();
        });
        back.setActive(false);
    }
}

void Service_Overlays::lateUpdate() {
    if (duplicate_) return;
    Mirror_Banners();
    Mirror_Consent();
    Mirror_Ad_Card();
}

void Service_Overlays::Mirror_Ad_Card() {
    auto* ads = pf::sdk::Sdk::of(world()).testAds();
    // Without a test network a default `AdOverlay` takes its place, so both cases follow the same
    // path.
    const pf::sdk::AdOverlay card = ads ? ads->overlay() : pf::sdk::AdOverlay{};
    Set_Active(Ad_Card.root, card.visible);
    // A hidden card keeps its old texts; they are refreshed in the same pass that shows it again.
    if (!card.visible) return;
    Set_Text(Ad_Card.title, card.title);
    Set_Text(Ad_Card.format, card.formatLabel);
    Set_Text(Ad_Card.adUnit, card.adUnitId);
    Set_Text(Ad_Card.closeLabel, card.closeLabel);
    // The countdown belongs to rewarded ads alone, so the label is switched off for other formats.
    Set_Active(Ad_Card.countdown, card.rewarded);
    if (card.rewarded) Set_Text(Ad_Card.countdown, Countdown_Text(card.secondsLeft, card.rewardEarned));
}

// Returns strip `i`, first adding strips until it exists: asking for 0 on an empty list makes
// "Banner_0". Strips are kept for reuse, not removed. Finish with the returned reference before
// the next call, which may grow `Banners`.
Service_Overlays::Banner_Widgets& Service_Overlays::Banner_Slot(size_t i) {
    while (Banners.size() <= i) {
        auto& o = bannerHolder_->createChild("Banner_" + std::to_string(Banners.size()));
        o.addComponent<pf::RectTransform>();
        Banner_Widgets w;
        w.root = o.ref();
        // A banner takes the touches that land on it, as a real one does.
        w.strip = kit::Face(o, "", look::Plain_Strip);
        w.label = kit::Filling_Label(o, "Label", "", 36, pf::colors::white);
        Banners.push_back(w);
    }
    return Banners[i];
}

// Strips are matched to banners by their order among those on screen, not by identity. When the
// first of two banners goes, the second moves into strip 0, so placement, colour and text are all
// checked again on every pass.
void Service_Overlays::Mirror_Banners() {
    if (!bannerHolder_) return;
    size_t shown = 0;
    if (auto* ads = pf::sdk::Sdk::of(world()).testAds()) {
        ads->forEachBanner([&](const pf::sdk::TestBannerView& view) {
            const pf::sdk::TestBannerView* v = &view;
            // The stand-in's own rule for a strip on screen (TestAdsNetwork::visibleBanners).
            if (!v->visible() || !v->loaded() || v->destroyed()) return;
            // `shown` advances only for banners that passed the test above, which keeps the used
            // strips packed from 0.
            Banner_Widgets& w = Banner_Slot(shown++);
            Set_Active(w.root, true);

            const pf::sdk::AdSize size = v->size();
            // An adaptive size, or a width of zero or less, spans the screen. Its width is then 0
            // because the size is added to the distance between the anchors, which already cover
            // the full width.
            const bool fullWidth = size.adaptive || size.width <= 0;
            const float height = float(size.height) * Canvas_Units_Per_Dp;
            const float width = fullWidth ? 0.0f : float(size.width) * Canvas_Units_Per_Dp;
            // The anchor also serves as the pivot, so a zero offset sets the banner flush in its
            // place: with {1, 1} its bottom right corner lies on that of the screen.
            glm::vec2 anchor{0.5f, 0.5f};
            switch (v->position()) {
                case pf::sdk::AdPosition::Top:
                    anchor = {0.5f, 0};
                    break;
                case pf::sdk::AdPosition::Bottom:
                    anchor = {0.5f, 1};
                    break;
                case pf::sdk::AdPosition::TopLeft:
                    anchor = {0, 0};
                    break;
                case pf::sdk::AdPosition::TopRight:
                    anchor = {1, 0};
                    break;
                case pf::sdk::AdPosition::BottomLeft:
                    anchor = {0, 1};
                    break;
                case pf::sdk::AdPosition::BottomRight:
                    anchor = {1, 1};
                    break;
                case pf::sdk::AdPosition::Center:
                    anchor = {0.5f, 0.5f};
                    break;
            }
            // For a full-width banner just x is stretched, from 0 to 1; y stays at the chosen edge
            // or the centre.
            glm::vec2 aMin = anchor, aMax = anchor;
            if (fullWidth) {
                aMin.x = 0;
                aMax.x = 1;
            }
            auto* rt = w.root->getComponent<pf::RectTransform>();
            const glm::vec2 screen = world().service<pf::Screen>().size();
            // Layout is set again only if the screen size, the anchors, the pivot, the size or the
            // resulting position has changed since the last placement.
            const bool placed = w.placedFor == screen && rt->anchorMin == aMin && rt->anchorMax == aMax &&
                                rt->pivot == anchor && rt->sizeDelta == glm::vec2(width, height) &&
                                w.root->transform().localPosition() == w.placedAt;
            if (!placed) {
                rt->set(aMin, aMax, anchor, {width, height}, {0, 0});
                w.placedFor = screen;
                // Read back after `set`, because this is the position the next pass compares with.
                w.placedAt = w.root->transform().localPosition();
            }

            // Collapsible outranks adaptive in both caption and colour when a banner is both.
            const bool collapsible = Collapsible(*v);
            const char* kind = collapsible     ? "Collapsible banner"
                               : size.adaptive ? "Adaptive banner"
                                               : "Banner";
            w.strip->color = collapsible ? look::Collapsible_Strip : size.adaptive ? look::Adaptive_Strip : look::Plain_Strip;
            // Composed in a member so that its buffer can be reused from frame to frame.
            bannerText_.assign("Test ad · ").append(kind).append(" · ").append(v->adUnitId());
            Set_Text(w.label, bannerText_);
        });
    }
    // Hides the strips left over: with three made and one shown, 1 and 2 go dark. Without a
    // network `shown` stays 0 and all are hidden.
    for (size_t i = shown; i < Banners.size(); ++i) Set_Active(Banners[i].root, false);
}

void Service_Overlays::Mirror_Consent() {
    auto* consent = pf::sdk::Sdk::of(world()).testConsent();
    static const pf::sdk::ConsentDialog none;
    const pf::sdk::ConsentDialog& dialog = consent ? consent->dialog() : none;
    Set_Active(Consent.root, dialog.visible);
    if (!dialog.visible) return;
    Set_Text(Consent.title, dialog.title);
    Set_Text(Consent.text, dialog.text);
    Set_Text(Consent.consentLabel, dialog.consentLabel);
    Set_Text(Consent.declineLabel, dialog.declineLabel);
}

Service_Overlays& installServiceOverlays(pf::World& world) {
    // An overlay living in another world is not reused; the new one takes over `instance` when it
    // wakes.
    if (auto live = Service_Overlays::instance; live && &live->world() == &world) return *live;
    Service_Overlays* overlays = nullptr;
    {
        pf::World::BuildScope scope(world);
        auto& o = world.createObject("Service_Overlays");
        // The canvas goes on before the overlay, so `Build` finds it and adds no second one.
        o.addComponent<pf::Canvas>().sortingOrder = Service_Overlays::Sorting_Order;
        overlays = &o.addComponent<Service_Overlays>();
    }
    return *overlays;
}

}  // namespace game
