#include "platform/picture/Canvas.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace pf::paint {

Sdf circle(vec2 c, float r) {
    return [=](vec2 p) { return glm::length(p - c) - r; };
}
Sdf ellipse(vec2 c, vec2 r) {
    return [=](vec2 p) {
        vec2 q = (p - c) / r;
        float k = glm::length(q);
        return (k - 1.0f) * std::min(r.x, r.y);
    };
}
Sdf roundRect(vec2 mn, vec2 mx, float radius) {
    return [=](vec2 p) {
        vec2 c = (mn + mx) * 0.5f, h = (mx - mn) * 0.5f - vec2(radius);
        vec2 q = glm::abs(p - c) - h;
        return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}
Sdf segment(vec2 a, vec2 b, float width) {
    return [=](vec2 p) {
        vec2 pa = p - a, ba = b - a;
        float t = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
        return glm::length(pa - ba * t) - width * 0.5f;
    };
}
Sdf polygon(std::vector<vec2> pts) {
    return [pts = std::move(pts)](vec2 p) {
        float d = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            vec2 a = pts[j], b = pts[i];
            vec2 e = b - a, w = p - a;
            float t = std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-6f), 0.0f, 1.0f);
            d = std::min(d, glm::length(w - e * t));
            if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x))
                inside = !inside;
        }
        return inside ? -d : d;
    };
}
Sdf ring(vec2 c, float r, float width) {
    return [=](vec2 p) { return std::abs(glm::length(p - c) - r) - width * 0.5f; };
}
Sdf unite(Sdf a, Sdf b) {
    return [=](vec2 p) { return std::min(a(p), b(p)); };
}
Sdf subtract(Sdf a, Sdf b) {
    return [=](vec2 p) { return std::max(a(p), -b(p)); };
}
Sdf intersect(Sdf a, Sdf b) {
    return [=](vec2 p) { return std::max(a(p), b(p)); };
}
Sdf grow(Sdf a, float by) {
    return [=](vec2 p) { return a(p) - by; };
}
Sdf arc(vec2 c, float r, float width, float fromDeg, float toDeg) {
    return [=](vec2 p) {
        vec2 d = p - c;
        float a = glm::degrees(std::atan2(-d.y, d.x));
        if (a < 0) a += 360;
        float from = std::fmod(fromDeg + 720.0f, 360.0f), span = toDeg - fromDeg;
        float rel = std::fmod(a - from + 720.0f, 360.0f);
        float sd = std::abs(glm::length(d) - r) - width * 0.5f;
        if (rel <= span) return sd;
        auto endPoint = [&](float deg) {
            float rad = glm::radians(deg);
            return c + vec2(std::cos(rad), -std::sin(rad)) * r;
        };
        float e =
            std::min(glm::length(p - endPoint(fromDeg)), glm::length(p - endPoint(toDeg))) - width * 0.5f;
        return std::max(sd, e);
    };
}
std::vector<vec2> starPoints(vec2 c, float outer, float inner, int points, float rotDeg) {
    std::vector<vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float a = glm::radians(rotDeg) + glm::pi<float>() * float(i) / float(points);
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back(c + vec2(std::cos(a), std::sin(a)) * r);
    }
    return pts;
}
vec4 rgba(unsigned hex, float a) {
    return {float((hex >> 16) & 0xff) / 255, float((hex >> 8) & 0xff) / 255, float(hex & 0xff) / 255, a};
}
vec4 shade(vec4 c, float k) {
    return {glm::clamp(glm::vec3(c) * k, 0.0f, 1.0f), c.a};
}

Bitmap Canvas::done() {
    for (size_t i = 0; i < acc_.size(); ++i) {
        vec4 c = glm::clamp(acc_[i], 0.0f, 1.0f);
        img_.rgba[i * 4 + 0] = uint8_t(std::lround(c.r * 255));
        img_.rgba[i * 4 + 1] = uint8_t(std::lround(c.g * 255));
        img_.rgba[i * 4 + 2] = uint8_t(std::lround(c.b * 255));
        img_.rgba[i * 4 + 3] = uint8_t(std::lround(c.a * 255));
    }
    return std::move(img_);
}

Bitmap over(Bitmap out, const Bitmap& s) {
    for (size_t i = 0; i < out.rgba.size() && i < s.rgba.size(); i += 4) {
        float sa = s.rgba[i + 3] / 255.0f, da = out.rgba[i + 3] / 255.0f;
        float oa = sa + da * (1 - sa);
        for (int k = 0; k < 3; ++k) {
            float v = oa > 0 ? (s.rgba[i + k] * sa + out.rgba[i + k] * da * (1 - sa)) / oa : 0;
            out.rgba[i + k] = uint8_t(std::clamp(v, 0.0f, 255.0f));
        }
        out.rgba[i + 3] = uint8_t(std::clamp(oa * 255.0f, 0.0f, 255.0f));
    }
    return out;
}

}  // namespace pf::paint
