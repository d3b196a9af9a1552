// Frame cost of the GLES renderer offscreen at 540x960: a board of 40 hex tiles carrying 200
// chips with count labels, a dozen chips in flight, two particle bursts, and a canvas (top bar, goal jars,
// power-up buttons). Reports the median whole frame (glFinish included), the CPU time spent building and
// submitting it (and the part of that before any graphics call), draw calls, heap allocations
// per frame in the renderer and peak memory. BM_ColdStart runs first, in a process that has not
// touched SDL or the font yet: window and renderer up, the first frame drawn (the sound device
// opens just after it, reported apart).
// With STACKISLES_SHOTS=<dir> it also writes the frame and a sheet of every picture there.
// The real game's screens and its start are measured by bench/screens.sh (docs/performance.md).
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "art/Chip_Palette.h"
#include "art/Game_Pictures.h"
#include "bench/support/Alloc_Counter.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/material/ParticleBurst.h"
#include "platform/material/Renderer.h"
#include "platform/render/DesktopLoop.h"
#include "platform/render/GlesRenderer.h"
#include "platform/picture/PictureLibrary.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/Harness.h"

namespace {

double peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// A chip on its way from one tile to another, on an arc.
struct Flight {
    pf::Object* chip;
    glm::vec3 from, to;
};

void buildBoard(pf::World& w, std::vector<Flight>* flights);

struct Scene {
    testing_support::Harness h;
    pf::Window window;
    pf::GlesRenderer renderer;
    std::vector<Flight> flights;
    bool ok = false;

    Scene() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        pf::WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        game::Register_Game_Pictures(renderer.pictures());
        if (!window.open(o) || !renderer.init(&h.world.log())) return;
        glm::ivec2 d = window.drawableSize();
        renderer.setViewport(d);
        h.world.service<pf::Screen>().setSize(d.x, d.y);
        buildBoard(h.world, &flights);
        h.world.step(1.0 / 60);
        // First frames build textures and let the driver compile its shader variants.
        for (int i = 0; i < 3; ++i) renderer.draw(h.world);
        glFinish();
        ok = true;
    }
};

void buildBoard(pf::World& w, std::vector<Flight>* flights) {
    pf::World::BuildScope scope(w);
    auto& cam = w.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0, 15.0f, -10.5f});
    cam.transform().setEulerAngles({56, 0, 0});
    auto& c = cam.addComponent<pf::Camera>();
    c.fieldOfView = 50;
    c.backgroundColor = {0.53f, 0.80f, 0.93f, 1};

    auto tileMat = pf::makeMaterial("tile", game::palette::rgb(0xEDE3D0));
    auto rimMat = pf::makeMaterial("rim", game::palette::rgb(0x8AA6B8));
    std::vector<std::shared_ptr<pf::Material>> chipMats;
    for (int n = 1; n <= 10; ++n) {
        auto m = pf::makeMaterial("chip", game::palette::chip(n)->color);
        m->decal = game::palette::symbolDecal(n);
        chipMats.push_back(m);
    }
    // 40 tiles: six columns of seven less two corners (flat-topped hexagons, corners on x).
    const float r = 0.8f, dx = r * 1.5f, dz = r * std::sqrt(3.0f);
    int tile = 0, chips = 0;
    for (int col = 0; col < 6; ++col)
        for (int row = 0; row < 7; ++row) {
            if (row == 6 && (col == 0 || col == 5)) continue;
            ++tile;
            glm::vec3 at((col - 2.5f) * dx, 0, (row - 3.0f) * dz + (col % 2 ? dz * 0.5f : 0));
            auto& t = w.createObject("Tile");
            t.transform().setPosition(at);
            t.transform().setLocalScale({2 * r * 0.96f, 0.25f, 2 * r * 0.96f});
            auto& tr = t.addComponent<pf::Renderer>();
            tr.mesh = pf::MeshKind::HexPrism;
            tr.setSharedMaterial(tileMat);
            auto& base = w.createObject("TileBase");
            base.transform().setPosition(at - glm::vec3(0, 0.2f, 0));
            base.transform().setLocalScale({2 * r, 0.2f, 2 * r});
            auto& br = base.addComponent<pf::Renderer>();
            br.mesh = pf::MeshKind::HexPrism;
            br.setSharedMaterial(rimMat);
            // Five chips on each of 40 tiles: two runs of colour.
            int first = tile % 10, second = (tile * 3 + 1) % 10;
            int count = 5;
            for (int k = 0; k < count && chips < 200; ++k, ++chips) {
                auto& chip = w.createObject("Chip");
                chip.transform().setPosition(at + glm::vec3(0, 0.13f + 0.14f * float(k + 1), 0));
                chip.transform().setLocalScale({1.45f, 0.12f, 1.45f});
                auto& cr = chip.addComponent<pf::Renderer>();
                cr.mesh = pf::MeshKind::HexPrism;
                cr.setSharedMaterial(chipMats[size_t(k < 3 ? first : second)]);
                if (flights && chips % 17 == 4) flights->push_back({&chip, chip.transform().position(), {}});
            }
            auto& label = w.createObject("Count");
            label.transform().setPosition(at + glm::vec3(0, 0.13f + 0.14f * float(count + 1), 0));
            label.transform().setEulerAngles({56, 0, 0});
            auto& lt = label.addComponent<pf::WorldText>();
            lt.text = std::to_string(count - 3);
            lt.fontSize = 45;
            lt.bold = true;
        }

    // Two merges going off, without end.
    for (int k = 0; k < 2; ++k) {
        auto& fx = w.createObject("Burst");
        fx.transform().setPosition({k ? 1.5f : -1.5f, 1.2f, 0.5f});
        auto& b = fx.addComponent<pf::ParticleBurst>();
        b.color = game::palette::chip(k ? 4 : 8)->color;
        b.loop = true;
    }
    // Each flyer heads for the tile seven places on, passing over the board.
    if (flights)
        for (size_t i = 0; i < flights->size(); ++i)
            (*flights)[i].to = (*flights)[(i + 7) % flights->size()].from + glm::vec3(0, 0.7f, 0);

    auto& canvas = w.createObject("Canvas");
    canvas.addComponent<pf::Canvas>();
    auto rect = [&](pf::Object& parent, const char* name, glm::vec2 amin, glm::vec2 amax, glm::vec2 size,
                    glm::vec2 pos) -> pf::Object& {
        auto& o = parent.createChild(name);
        o.addComponent<pf::RectTransform>().set(amin, amax, {0.5f, 0.5f}, size, pos);
        return o;
    };
    auto image = [&](pf::Object& o, const std::string& sprite,
                     pf::Color col = pf::colors::white) -> pf::Image& {
        auto& i = o.addComponent<pf::Image>();
        i.sprite = sprite;
        i.color = col;
        i.preserveAspect = true;
        return i;
    };
    auto text = [&](pf::Object& o, const std::string& s, float size, pf::Color col = pf::colors::white) {
        auto& t = o.addComponent<pf::Text>();
        t.text = s;
        t.fontSize = size;
        t.bold = true;
        t.color = col;
    };
    auto& bar = rect(canvas, "TopBar", {0, 0}, {1, 0}, {-40, 170}, {0, 110});
    image(bar, "panel", {0.13f, 0.25f, 0.45f, 0.85f});
    auto& coin = rect(bar, "Coin", {0, 0.5f}, {0, 0.5f}, {110, 110}, {90, 0});
    image(coin, "coin");
    auto& coins = rect(bar, "Coins", {0, 0.5f}, {0, 0.5f}, {260, 100}, {290, 0});
    text(coins, "1250", 64);
    auto& level = rect(bar, "Level", {0.5f, 0.5f}, {0.5f, 0.5f}, {360, 100}, {60, 0});
    text(level, "Level 12", 60);
    auto& gear = rect(bar, "Settings", {1, 0.5f}, {1, 0.5f}, {120, 120}, {-90, 0});
    image(gear, "gear");
    gear.addComponent<pf::Button>();

    auto& goals = rect(canvas, "Goals", {0.5f, 0}, {0.5f, 0}, {900, 230}, {0, 330});
    image(goals, "panel", {1, 1, 1, 0.75f});
    for (int j = 0; j < 3; ++j) {
        auto& jar = rect(goals, "Jar", {0.5f, 0.5f}, {0.5f, 0.5f}, {170, 170}, {(j - 1) * 280.0f, 0});
        auto& glass = rect(jar, "Glass", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        image(glass, "jar");
        auto& fill = rect(jar, "Fill", {0.5f, 0.5f}, {0.5f, 0.5f}, {104, 104}, {0, 18});
        auto col = game::palette::chip(j * 3 + 1)->color;
        col.a = 0.8f;
        auto& fi = image(fill, "panel", col);
        fi.preserveAspect = false;
        fi.type = pf::Image::Type::Filled;
        fi.fillMethod = pf::Image::FillMethod::Vertical;
        fi.setFillAmount(0.3f + 0.3f * float(j));
        auto& fruit = rect(jar, "Fruit", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 10});
        image(fruit, "fruit_" + std::to_string(j * 3 + 1));
        auto& count = rect(jar, "Target", {0.5f, 1}, {0.5f, 1}, {200, 60}, {0, 10});
        text(count, std::to_string(10 * (j + 1)) + "/30", 44, {0.15f, 0.15f, 0.2f, 1});
    }

    auto& tools = rect(canvas, "PowerUps", {0.5f, 1}, {0.5f, 1}, {1000, 230}, {0, -150});
    const char* icons[] = {"hammer", "hand", "renew"};
    for (int k = 0; k < 3; ++k) {
        auto& b = rect(tools, "PowerUp", {0.5f, 0.5f}, {0.5f, 0.5f}, {220, 200}, {(k - 1) * 300.0f, 0});
        image(b, "button_shape", game::palette::rgb(0xF6A623)).preserveAspect = false;
        b.addComponent<pf::Button>();
        auto& icon = rect(b, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {140, 140}, {0, -5});
        image(icon, icons[k]);
        auto& badge = rect(b, "Count", {1, 0}, {1, 0}, {80, 80}, {-10, 10});
        image(badge, "circle", game::palette::rgb(0xE53935));
        text(badge, std::to_string(k + 1), 44);
    }
}

Scene& scene() {
    static Scene s;
    return s;
}

// Cold start: from the loop's init (window, GL context, renderer, sound device) to the first
// frame of the board drawn and finished. Registered first so nothing before it warmed SDL,
// fontconfig or the driver.
void BM_ColdStart(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    double init = 0, first = 0, audio = 0;
    for (auto _ : state) {
        testing_support::Harness h;
        buildBoard(h.world, nullptr);
        pf::DesktopLoop loop(h.world);
        game::Register_Game_Pictures(loop.renderer().pictures());
        pf::DesktopOptions o;
        o.window.hidden = true;
        o.window.vsync = false;
        auto t0 = Clock::now();
        if (!loop.init(o)) {
            state.SkipWithError(("no GL context: " + loop.error()).c_str());
            return;
        }
        auto t1 = Clock::now();
        loop.step(1.0 / 60);
        loop.drawFrame();
        glFinish();
        auto t2 = Clock::now();
        loop.pumpEvents();  // the sound device opens here, once the frame is up
        audio = ms(t2, Clock::now());
        init = ms(t0, t1);
        first = ms(t1, t2);
    }
    state.counters["cold_start_ms"] = init + first;
    state.counters["init_ms"] = init;
    state.counters["first_frame_ms"] = first;
    state.counters["audio_open_after_ms"] = audio;
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Moves the flyers along their arcs, spinning, as a transfer does.
void fly(std::vector<Flight>& flights, long frame) {
    for (size_t i = 0; i < flights.size(); ++i) {
        float u = float((frame + long(i) * 5) % 40) / 40.0f;
        Flight& f = flights[i];
        glm::vec3 p = glm::mix(f.from, f.to, u) + glm::vec3(0, 3.0f * u * (1 - u), 0);
        f.chip->transform().setPosition(p);
        f.chip->transform().setEulerAngles({180.0f * u, 0, 0});
    }
}

void BM_Frame(benchmark::State& state) {
    Scene& s = scene();
    if (!s.ok) {
        state.SkipWithError("no GL context");
        return;
    }
    double cpu = 0, build = 0;
    long allocations = 0, frame = 0;
    for (auto _ : state) {
        state.PauseTiming();  // the game's own frame is not the renderer's to pay for
        s.h.world.step(1.0 / 60);
        state.ResumeTiming();
        fly(s.flights, frame++);
        long before = bench_support::Allocations();
        s.renderer.draw(s.h.world);
        allocations += bench_support::Allocations() - before;
        glFinish();
        cpu += s.renderer.lastFrame().cpuMs;
        build += s.renderer.lastFrame().buildMs;
    }
    auto n = double(state.iterations());
    state.counters["cpu_submit_ms"] = cpu / n;
    state.counters["cpu_build_ms"] = build / n;
    state.counters["draw_calls"] = s.renderer.lastFrame().drawCalls;
    state.counters["allocs_per_frame"] = double(allocations) / n;
    state.counters["peak_rss_mb"] = peakRssMb();
    if (const char* dir = std::getenv("STACKISLES_SHOTS")) {
        fly(s.flights, 10);  // the same moment of the flights in every shot
        s.renderer.draw(s.h.world);
        s.renderer.screenshot(std::string(dir) + "/render_bench.png");
    }
}
BENCHMARK(BM_Frame)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// Every picture side by side, so they can be looked at.
void BM_PictureSheet(benchmark::State& state) {
    pf::PictureLibrary lib;
    game::Register_Game_Pictures(lib);
    auto names = lib.names();
    const int cols = 8, cell = pf::PictureLibrary::kSize;
    for (auto _ : state) {
        pf::Bitmap sheet(cols * cell, int((names.size() + cols - 1) / cols) * cell);
        for (size_t i = 0; i < names.size(); ++i) {
            const pf::Bitmap* p = lib.get(names[i]);
            int ox = int(i % cols) * cell, oy = int(i / cols) * cell;
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x) {
                    glm::vec4 c = glm::vec4(p->at(x, y)) / 255.0f;
                    glm::vec3 bg = ((x / 16 + y / 16) % 2) ? glm::vec3(0.75f) : glm::vec3(0.6f);
                    glm::vec3 o = glm::mix(bg, glm::vec3(c), c.a) * 255.0f;
                    sheet.set(ox + x, oy + y, glm::u8vec4(o.r, o.g, o.b, 255));
                }
        }
        if (const char* dir = std::getenv("STACKISLES_SHOTS"))
            pf::writePng(std::string(dir) + "/pictures.png", sheet);
    }
}
BENCHMARK(BM_PictureSheet)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
