#include "scenes/Island_Trees.h"
#include "scenes/Scene_Parts.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "core/Sound_Manager.h"
#include "kit/Kit.h"
#include "kit/Spotlight.h"
#include "platform/camera/Camera.h"
#include "kit/Theme.h"
#include "board/Item.h"
#include "meta/Fruit_Tree.h"
#include "meta/HomeScreen_Tutorial_Manager.h"
#include "meta/House.h"
#include "meta/Island_Manager.h"
#include "meta/Panel_Manager.h"
#include "platform/material/Renderer.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/Coin_Manager.h"

namespace game {

namespace {

constexpr pf::Color kBark{0.5f, 0.33f, 0.18f, 1};
constexpr pf::Color kLeaves{0.28f, 0.62f, 0.3f, 1};
constexpr pf::Color kApple{0.9f, 0.16f, 0.14f, 1};
constexpr pf::Color kSteel{0.82f, 0.84f, 0.88f, 1};

// Where a tree stands beside its house (house units) and where its apples hang on the crown.
constexpr glm::vec3 kTreeSpot{0.72f, 0, 0.1f};
constexpr glm::vec3 kApples[] = {
    {-0.17f, 0.86f, -0.2f}, {0.16f, 0.95f, -0.19f}, {0.0f, 1.12f, -0.21f}, {-0.2f, 1.08f, -0.05f}, {0.2f, 0.8f, -0.06f}};
static_assert(std::size(kApples) == Tree_Apples);

// Home face (canvas units, y down from the top): the coin counter under the title banner, the
// fruit panels above the play button on the left, the harvest button above the play button.
constexpr float kCoinRowY = 300 + theme::layout::Banner_Band;
constexpr glm::vec2 kHarvestAt{0, -520};
// The fruit panels stand left of the harvest button, below the island's houses, so even the
// enlarged one covers no house.
constexpr glm::vec2 kFruitPanelAt{150, -600};

// The tutorial's pop-ups grow to this share of their drawn size; their cards are drawn at the
// inverse so they read full size once grown.
constexpr float kPopped = HomeScreen_Tutorial_Manager::Pop_Scale;

// Looks the sound manager up at each click instead of keeping it, so a click made while there is
// none is simply silent.
void Click_Sound() {
    if (auto s = Sound_Manager::instance) s->PlayButtonClickSound();
}

// Lays its active children out in a column from the top, `gap` apart; when more are shown than
// fit in `height` (a ripe tree on every island), closer together and smaller.
class Column : public pf::Component {
public:
    float gap = 150;
    float height = 900;
    void lateUpdate() override {
        int shown = 0;
        for (pf::Object* child : gameObject().children()) shown += child->activeSelf() ? 1 : 0;
        const float step = shown > 0 ? std::min(gap, height / float(shown)) : gap;
        int k = 0;
        for (pf::Object* child : gameObject().children()) {
            if (!child->activeSelf()) continue;
            if (auto* rect = child->getComponent<pf::RectTransform>()) {
                rect->setAnchoredPosition({0, step * 0.5f + step * float(k)});
                child->transform().setLocalScale(glm::vec3(step / gap));
            }
            ++k;
        }
    }
};

// Under the finished look, so a tree grows only beside a finished house.
void Build_Tree(House& house) {
    if (!house.House_Complete) return;
    auto& o = house.House_Complete->createChild("Fruit_Tree");
    o.transform().setLocalPosition(kTreeSpot);
    Mesh(o, "Trunk", pf::MeshKind::Cylinder, {0, 0.3f, 0}, {0.09f, 0.6f, 0.09f}, kBark);
    Mesh(o, "Crown", pf::MeshKind::Sphere, {0, 0.95f, 0}, {0.5f, 0.5f, 0.48f}, kLeaves);
    for (const glm::vec3& at : kApples) Mesh(o, "Apple", pf::MeshKind::Sphere, at, glm::vec3(0.11f), kApple);
    auto& time = o.createChild("Canvas_Time");
    time.transform().setLocalPosition({0, 1.55f, 0});
    auto& label = time.createChild("Text_Time").addComponent<pf::WorldText>();
    label.fontSize = 22;
    label.bold = true;
    label.color = pf::colors::white;
    time.setActive(false);
    auto& tree = o.addComponent<Fruit_Tree>();
    tree.Canvas_Time = time.ref();
}

// The moving parts hang on an inner Swing object, because the animation turns that object's local
// rotation. The root stays free to be placed and turned by whoever creates a copy.
pf::Template Sickle_Template() {
    return {"Sickle", [](pf::Object& root) {
                auto& swing = root.createChild("Swing");
                swing.transform().setLocalPosition({0, 1.6f, -0.6f});
                Mesh(swing, "Handle", pf::MeshKind::Cylinder, {0, -0.3f, 0}, {0.08f, 0.5f, 0.08f}, kBark);
                auto& blade = Mesh(swing, "Blade", pf::MeshKind::Box, {0.22f, 0.02f, 0}, {0.5f, 0.07f, 0.03f}, kSteel);
                blade.transform().setLocalEulerAngles({0, 0, 25});
                blade.sortingOrder = 1;
                auto& cut = swing.addComponent<pf::TweenAnimation>();
                // Goes to -70 degrees in 0.25 seconds. With the endless yoyo loop set below it
                // then runs back the same way, so a full stroke takes half a second and repeats
                // without a jump.
                cut.build = [](pf::Tweens& tw, pf::Object& s) {
                    return tw.rotateLocal(s, {0, 0, -70}, 0.25f).ease(pf::Ease::InOutQuad);
                };
                cut.loops = -1;
                cut.loopType = pf::LoopType::Yoyo;
            }};
}

pf::Template Notifier_Template() {
    return {"Notifier", [](pf::Object& root) {
                auto& rect = root.addComponent<pf::RectTransform>();
                // Anchored to the parent's top centre, with its own centre as pivot. The position
                // is only a start, as Column sets it anew while the entry is shown.
                rect.set({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {700, 130}, {0, 0});
                kit::Face(root, "panel", theme::Sand, false);
                auto& item = root.addComponent<Item>();
                item.Image = &kit::Picture(root, "Image", {.anchor = {0, 0.5f}, .size = {100, 100}, .pos = {80, 0}}, "tree");
                kit::Label(root, "Caption", {.size = {300, 90}, .pos = {-40, 0}}, "Ripe fruit", theme::type::Body);
                item.Button = &kit::Button(root, "Button_Go", {.anchor = {1, 0.5f}, .size = {200, 100}, .pos = {-120, 0}},
                                           {.color = theme::Green, .caption = "Go"})
                                   .button;
            }};
}

pf::Template Coin_Template() {
    return {"Coin_Image", [](pf::Object& root) {
                root.addComponent<pf::RectTransform>().sizeDelta = {90, 90};
                kit::Face(root, "coin", pf::colors::white, false);
            }};
}

// One pop-up of the tutorial, every step alike: a holder, the picture that grows (starting at
// nothing) and the card drawn inside it, at the top of the screen clear of what the spotlight
// shows, with its title, its text and, when the step has one, its Ok at the card's foot.
struct Pop_Up {
    pf::Object* holder;
    pf::Object* image;
    pf::Object* card;
    pf::Button* ok = nullptr;
};

constexpr glm::vec2 kCardSize{900, 600};
constexpr float kCardY = -430;

Pop_Up Build_Pop_Up(pf::Object& panel, const std::string& name, const std::string& title, const std::string& body,
                    const std::string& okName = "") {
    auto& holder = kit::Stretched(panel, name);
    auto& image = kit::Panel(holder, name + "_Image", {.size = kCardSize, .pos = {0, kCardY}});
    image.transform().setLocalScale(glm::vec3(0));
    auto& inner = kit::Panel(image, "Scaled", {.size = kCardSize});
    inner.transform().setLocalScale(glm::vec3(1.0f / kPopped));
    auto& card = kit::Card(inner, "Card", {.size = kCardSize});
    kit::Label(card, "Title", {.size = {800, 110}, .pos = {0, -220}}, title, theme::type::Headline);
    kit::Label(card, "Body", {.size = {800, 260}, .pos = {0, -30}}, body, theme::type::Body);
    Pop_Up out{&holder, &image, &card};
    if (!okName.empty())
        out.ok = &kit::Button(card, okName, {.size = {340, 120}, .pos = {0, 205}}, {.color = theme::Green, .caption = "Ok"})
                      .button;
    holder.setActive(false);
    return out;
}

// The tutorial tree's countdown, lifted above the dimming on its own layer while the first step
// talks about it: a large copy of the tree's timer, kept above the tree on the screen.
class Lifted_Countdown : public pf::Component {
public:
    pf::Ref<Fruit_Tree> Tree;
    pf::Ref<pf::Canvas> Layer;
    pf::Ref<pf::Text> Label;
    static constexpr glm::vec2 Above_The_Timer{0, -90};
    void lateUpdate() override {
        const bool lifted = Layer && Layer->sortingOrder > 0 && Tree;
        if (!Label) return;
        auto& o = Label->gameObject();
        std::optional<glm::vec2> at;
        pf::Camera* cam = lifted ? pf::Camera::main(world()) : nullptr;
        if (cam && Tree->Canvas_Time) {
            const glm::vec3 s = cam->worldToScreenPoint(Tree->Canvas_Time->transform().position());
            if (s.z > 0) at = glm::vec2(s.x, s.y);
        }
        auto* area = o.parent() ? o.parent()->getComponent<pf::RectTransform>() : nullptr;
        std::optional<glm::vec2> local = at && area ? area->screenPointToLocalPoint(*at) : std::nullopt;
        const std::string text = Tree ? Tree->Countdown() : std::string();
        const bool show = local && !text.empty();
        if (o.activeSelf() != show) o.setActive(show);
        if (!show) return;
        Label->text = text;
        // Just above the tree's own timer, which stays where it is.
        if (auto* rect = o.getComponent<pf::RectTransform>()) rect->setAnchoredPosition(*local + Above_The_Timer);
    }
};

// The fruit button shown in the notifier step looks as it does in play (the tutorial holds the
// home buttons, which greys them), and the spotlight holds the presses on it meanwhile.
class Tutorial_Showcase : public pf::Component {
public:
    pf::Ref<HomeScreen_Tutorial_Manager> Tutorial;
    pf::Ref<kit::Spotlight> Spot;
    std::vector<pf::Ref<pf::Button>> Shown;
    void lateUpdate() override {
        const bool on = Tutorial && Tutorial->Step() == HomeScreen_Tutorial_Manager::Steps::Notifier;
        if (on == on_) return;
        on_ = on;
        if (Spot) Spot->Hole_Takes_Presses = on;
        for (auto& b : Shown)
            if (b) b->interactable = on;
    }

private:
    bool on_ = false;
};

// Where the spotlight goes in each step of the tutorial: the tree with its timer, the fruit
// button, the harvest button.
std::optional<kit::Spot> Tutorial_Spot(const HomeScreen_Tutorial_Manager& t, Island_Manager& m, pf::World& world) {
    using Steps = HomeScreen_Tutorial_Manager::Steps;
    switch (t.Step()) {
        case Steps::Tree_Timing: {
            pf::Camera* cam = pf::Camera::main(world);
            if (!cam || !t.Fruit_Tree) return std::nullopt;
            const glm::vec3 base = cam->worldToScreenPoint(t.Fruit_Tree->transform().position());
            const glm::vec3 top = t.Fruit_Tree->Canvas_Time
                                      ? cam->worldToScreenPoint(t.Fruit_Tree->Canvas_Time->transform().position())
                                      : base;
            if (base.z <= 0 || top.z <= 0) return std::nullopt;
            const glm::vec2 a(base), b(top);
            const float scale = cam->pixelSize().y / 1920.0f;
            return kit::Spot{(a + b) * 0.5f, glm::length(b - a) * 0.5f + 70.0f * scale};
        }
        case Steps::Notifier: {
            pf::Object* big = m.Panel_Big.get();
            return kit::Spot_Around(big && big->activeInHierarchy() ? big : m.Panel_Small.get());
        }
        case Steps::Harvest_Prompt: {
            pf::Object* harvest = world.find("Button_Harvest", true);
            return kit::Spot_Around(harvest, 0.9f);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

Island_Trees_Objects Build_Island_Trees(pf::World& world, Island_Manager& manager, Panel_Manager& panels,
                                        pf::Object& canvas, pf::Object& homePanel,
                                        const std::vector<pf::Object*>& islands) {
    Island_Trees_Objects out;
    for (pf::Object* island : islands)
        for (pf::Object* child : island->children())
            if (auto* house = child->getComponent<House>()) Build_Tree(*house);

    // The coin counter, on both faces.
    auto& coinArea = kit::Card(canvas, "Panel_CoinArea", {.anchor = {0, 0}, .size = {260, 90}, .pos = {150, kCoinRowY}});
    auto& coinPicture = kit::Picture(coinArea, "Coin", {.size = {64, 64}, .pos = {-80, 0}}, "coin");
    auto& coins = canvas.addComponent<Coin_Manager>();
    coins.Panel_CoinArea = coinArea.ref();
    coins.Text_Coins = &kit::Label(coinArea, "Text_Coins", {.size = {160, 80}, .pos = {30, 0}}, "", theme::type::Counter);

    // The harvest panel: shown by the island manager while a tree of the island in view is ripe.
    auto& harvestPanel = kit::Stretched(homePanel, "Panel_Harvest");
    auto& harvest = kit::Button(harvestPanel, "Button_Harvest", {.anchor = theme::layout::Bottom, .size = {520, 160}, .pos = kHarvestAt},
                                {.color = theme::Orange, .caption = "Harvest", .icon = "tree"})
                        .button;
    pf::Ref<Island_Manager> m(manager);
    harvestPanel.setActive(false);
    panels.Panel_Harvest = harvestPanel.ref();
    out.harvestButton = &harvest.gameObject();

    // The notifier list: one entry per island, shown while a tree there is ripe.
    auto& list = kit::Screen(canvas, "Panel_Notifiers");
    auto& card = kit::Card(list, "Card", {.size = {860, 1100}});
    kit::Label(card, "Title", {.size = {760, 110}, .pos = {0, -460}}, "Ripe fruit", theme::type::Title);
    // The list starts under the title.
    constexpr float listTop = 160, listHeight = 860;
    auto& frame = kit::Panel(card, "Frame",
                             {.anchor = theme::layout::Top, .size = {760, listHeight}, .pos = {0, listTop + listHeight / 2}});
    auto& itemParent = kit::Panel(frame, "Item_Parent",
                                  {.anchor = theme::layout::Top, .size = {760, listHeight}, .pos = {0, listHeight / 2}});
    // Entries hang on a column that stacks the shown ones.
    itemParent.addComponent<Column>().height = listHeight;
    auto& close = kit::Close_Cross(card, "Button_Close_Notifiers");
    pf::Ref<pf::Object> listRef = list.ref();
    close.addListener(list.life(), [listRef] {
        Click_Sound();
        if (listRef) listRef->setActive(false);
    });
    list.setActive(false);
    out.notifierPanel = &list;
    manager.Item_Parent = itemParent.ref();  // three levels below Panel_Notifiers (Frame, Card)
    manager.Item_Template = Notifier_Template();

    // The home marks: a small fruit button while nothing is ripe, a big one with the mark
    // while something is.
    auto open = [listRef] {
        Click_Sound();
        if (listRef) listRef->setActive(true);
    };
    auto& small = kit::Panel(homePanel, "Panel_Small", {.anchor = {0, 1}, .size = {170, 170}, .pos = kFruitPanelAt});
    auto& smallButton = kit::Button(small, "Button_Fruit_Small", {.size = {150, 150}}, {.color = theme::Blue, .icon = "tree"}).button;
    smallButton.addListener(list.life(), open);
    auto& big = kit::Panel(homePanel, "Panel_Big", {.anchor = {0, 1}, .size = {230, 230}, .pos = kFruitPanelAt});
    auto& bigButton =
        kit::Button(big, "Button_Fruit_Big", {.size = {210, 210}}, {.color = theme::Gold, .icon = "tree"}).button;
    bigButton.addListener(list.life(), open);
    big.setActive(false);
    auto& mark = kit::Panel(big, "Image_Exclamation", {.anchor = {1, 0}, .size = {84, 84}, .pos = {-20, 20}});
    kit::Face(mark, "circle", theme::Red, false);
    kit::Label(mark, "Mark", {.size = {84, 84}}, "!", theme::type::Title);
    mark.setActive(false);
    manager.Panel_Small = small.ref();
    manager.Panel_Big = big.ref();
    manager.Image_Exclamation = mark.ref();

    // The coin layer over everything but the tutorial.
    auto& layer = kit::Stretched(canvas, "Coin_Images_Parent");
    manager.Coin_Images_Parent = layer.getComponent<pf::RectTransform>();
    manager.CoinTarget = coinPicture.gameObject().getComponent<pf::RectTransform>();
    manager.Coins_Image = Coin_Template();
    manager.SickleParent = Sickle_Template();

    // The harvest tutorial: a spotlight on what each step talks about, one card layout for every
    // step, and the harvest button itself as the last step's control.
    auto& tutorialObject = world.createObject("HomeScreen_Tutorial_Manager");
    auto& t = tutorialObject.addComponent<HomeScreen_Tutorial_Manager>();
    out.tutorial = &t;
    auto& spot = kit::Spotlight_Layer(canvas, "Panel_Tutorial");
    pf::Object& dim = spot.gameObject();
    t.Panel_Tutorial = dim.ref();
    t.Panel_Home = homePanel.ref();
    Pop_Up timing = Build_Pop_Up(dim, "Tree_Timing", "A fruit tree!",
                                 "Every finished house grows a fruit tree. Its fruit is ripe when the timer above it runs out.",
                                 "Button_Tree_Timing_Ok");
    t.Tree_Timing = timing.holder->ref();
    t.Tree_Timing_Image = timing.image->ref();
    timing.ok->gameObject().setActive(false);
    t.Button_Tree_Timing_Ok = timing.ok;
    Pop_Up notifier = Build_Pop_Up(dim, "Harvest_Notifier", "Ripe fruit",
                                   "When fruit is ripe, this button lights up and lists the islands with fruit to pick.",
                                   "Button_Harvest_Notifier_Ok");
    t.Harvest_Notifier = notifier.holder->ref();
    t.Harvest_Notifier_Image = notifier.image->ref();
    t.Button_Harvest_Notifier_Ok = notifier.ok;
    Pop_Up prompt = Build_Pop_Up(dim, "Harvest_Button", "Pick it now!", "Your tree is ripe. Tap Harvest to collect its coins.");
    t.Harvest_Button = prompt.holder->ref();
    t.Harvest_Button_Image = prompt.image->ref();
    t.Harvest_Control = &harvest;
    dim.setActive(false);
    // The tutorial's tree: the one beside house 0 of island 0.
    if (!islands.empty())
        for (pf::Object* child : islands[0]->children())
            if (child->getComponent<House>()) {
                t.Fruit_Tree = child->getComponentInChildren<Fruit_Tree>(true);
                break;
            }
    pf::Ref<HomeScreen_Tutorial_Manager> tutorial(t);
    pf::World* w = &world;
    spot.Target = [tutorial, m, w]() -> std::optional<kit::Spot> {
        if (!tutorial || !m) return std::nullopt;
        return Tutorial_Spot(*tutorial, *m, *w);
    };
    auto& showcase = dim.addComponent<Tutorial_Showcase>();
    showcase.Tutorial = tutorial;
    showcase.Spot = &spot;
    showcase.Shown = {&smallButton, &bigButton};
    // The harvest button serves the tutorial's last step too: there it harvests the tutorial tree.
    harvest.addListener(harvest.gameObject().life(), [m, tutorial] {
        Click_Sound();
        if (tutorial && tutorial->Step() == HomeScreen_Tutorial_Manager::Steps::Harvest_Prompt)
            tutorial->Harvest_Tutorial_Tree();
        else if (m)
            m->Harvest();
    });

    // The tree's drawing layer: while the first step lifts it, the tree's countdown shows on it,
    // above the dimming.
    auto& treeLayer = world.createObject("Canvas_Tree");
    t.Canvas_Tree = &treeLayer.addComponent<pf::Canvas>();
    auto& lifted = treeLayer.addComponent<Lifted_Countdown>();
    lifted.Tree = t.Fruit_Tree;
    lifted.Layer = t.Canvas_Tree;
    auto& area = kit::Stretched(treeLayer, "Tree_Layer");
    lifted.Label = &kit::Label(area, "Text_Tree_Time", {.size = {720, 110}}, "", theme::type::Title, pf::colors::white);
    lifted.Label->gameObject().setActive(false);
    return out;
}

}  // namespace game
