#pragma once
// One small type per tween kind: what it reads when it begins (capture) and what it writes on a
// frame (write: s is the eased share with the loop count of incremental loops, f the raw
// progress of a jump's arcs; `end` asks for the exact end value). Inline: the one switch of
// Tween.cpp dispatches to them each frame, and only that source includes this header.
//   MoveTween, MoveAxisTween     positions, world or local, all axes or one
//   JumpTween                    x and z moved, y risen and fallen once per jump
//   RotateTween                  Euler angles: a turn about one axis, or several angles at once
//   ScaleTween, ScaleAxisTween   local scales, all axes or one
//   ValueTween                   through a getter and a setter
// Before them: sine and cosine without a library call, Euler angles to a quaternion.
#include "platform/tween/Tween_Impl.h"

namespace pf::tween_parts {

constexpr double kHalfPi = 1.57079632679489661923;

inline float wrap180(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// Sine and cosine of x radians to within 4e-7, without a library call: the quadrant is taken
// out and short series run on the rest, within [-pi/4, pi/4].
inline void sinCos(double x, float& s, float& c) {
    if (!(std::fabs(x) < 1e6)) {
        s = float(std::sin(x));
        c = float(std::cos(x));
        return;
    }
    constexpr double kTwoOverPi = 0.63661977236758134308;
    int64_t q = int64_t(x * kTwoOverPi + (x < 0 ? -0.5 : 0.5));
    double r = x - double(q) * kHalfPi;
    double r2 = r * r;
    constexpr double s3 = -1.0 / 6, s5 = 1.0 / 120, s7 = -1.0 / 5040;
    constexpr double c4 = 1.0 / 24, c6 = -1.0 / 720, c8 = 1.0 / 40320;
    double sr = r * (1 + r2 * (s3 + r2 * (s5 + r2 * s7)));
    double cr = 1 + r2 * (-0.5 + r2 * (c4 + r2 * (c6 + r2 * c8)));
    switch (q & 3) {
        case 0:
            s = float(sr), c = float(cr);
            break;
        case 1:
            s = float(cr), c = float(-sr);
            break;
        case 2:
            s = float(-sr), c = float(-cr);
            break;
        default:
            s = float(-cr), c = float(sr);
            break;
    }
}

// The rotation of Euler angles in degrees, composed as Transform composes them (y, then x, then z).
inline glm::quat eulerQuat(float x, float y, float z) {
    constexpr double kHalfRadian = 3.14159265358979323846 / 360;
    float sx, cx, sy, cy, sz, cz;
    sinCos(x * kHalfRadian, sx, cx);
    sinCos(y * kHalfRadian, sy, cy);
    sinCos(z * kHalfRadian, sz, cz);
    return glm::quat(cy, 0, sy, 0) * glm::quat(cx, sx, 0, 0) * glm::quat(cz, 0, 0, sz);
}

inline glm::vec3 position(const Hot& h) {
    return h.local ? h.obj->transform().localPosition() : h.obj->transform().position();
}

inline void setPosition(const Hot& h, const glm::vec3& p) {
    if (h.local)
        h.obj->transform().setLocalPosition(p);
    else
        h.obj->transform().setPosition(p);
}

inline void setFromTo(Hot& h, const glm::vec3& from, const glm::vec3& to) {
    for (int i = 0; i < 3; ++i) {
        h.a[i] = from[i];
        h.b[i] = to[i] - from[i];
    }
}

inline glm::vec3 lerp3(const Hot& h, float t) {
    return glm::vec3(h.a[0], h.a[1], h.a[2]) + glm::vec3(h.b[0], h.b[1], h.b[2]) * t;
}

struct MoveTween {
    static void capture(Hot& h, const Node& n) { setFromTo(h, position(h), glm::vec3(n.to)); }
    static void write(const Hot& h, const Node& n, float s, bool end) {
        setPosition(h, end ? glm::vec3(n.to) : lerp3(h, s));
    }
};

struct MoveAxisTween {
    static void capture(Hot& h, const Node& n) {
        h.a[0] = position(h)[h.axis];
        h.b[0] = n.to.x - h.a[0];
    }
    static void write(const Hot& h, const Node& n, float s, bool end) {
        glm::vec3 p = position(h);
        p[h.axis] = end ? n.to.x : h.a[0] + h.b[0] * s;
        setPosition(h, p);
    }
};

struct JumpTween {
    static void capture(Hot& h, const Node& n) { MoveTween::capture(h, n); }
    // The height above the straight path at raw progress f: a[3] is the height.
    static float arc(const Hot& h, float f) {
        if (f <= 0 || f >= 1 || h.jumps == 0) return 0;
        float s = f * float(h.jumps);
        float seg = s - std::floor(s);
        if (seg < 0.5f) return h.a[3] * evaluateEase(Ease::OutQuad, seg * 2);
        return h.a[3] * (1 - evaluateEase(Ease::InQuad, (seg - 0.5f) * 2));
    }
    static void write(const Hot& h, const Node& n, float s, float k, float f, bool end) {
        glm::vec3 v = end ? glm::vec3(n.to) : lerp3(h, s);
        float linY = end ? v.y : h.a[1] + h.b[1] * (k + f);
        setPosition(h, glm::vec3(v.x, linY + arc(h, f), v.z));
    }
};

struct RotateTween {
    // The angles run from the start angles to the asked ones (each the shortest way in Fast
    // mode). When only one angle changes, that path is a turn about one fixed axis by the
    // angle's change, however large: it is kept as the start quaternion and that axis, and each
    // frame turns the start by the eased share of the angle (a slerp that can go past half a
    // turn, so full and long-way turns stay what they were asked to be).
    static void capture(Hot& h, const Node& n) {
        const Transform& tr = h.obj->transform();
        glm::vec3 from = h.local ? tr.localEulerAngles() : tr.eulerAngles();
        glm::vec3 d = glm::vec3(n.to) - from;
        if (n.mode == RotateMode::Fast)
            for (int i = 0; i < 3; ++i) d[i] = wrap180(d[i]);
        int turning = 0, axis = 1;
        for (int i = 0; i < 3; ++i)
            if (std::fabs(d[i]) > Impl::kNoTurn) {
                ++turning;
                axis = i;
            }
        if (turning > 1) {
            h.kind = uint8_t(Kind::RotateEuler);
            setFromTo(h, from, from + d);
            return;
        }
        // Transform composes y, then x, then z: a turn of y turns the whole start rotation
        // about the parent's y; one of x, the start's x before its z turn; one of z, its own z.
        glm::quat q0 = quatFromEuler(from);
        glm::vec3 ax;
        if (axis == 1)
            ax = glm::inverse(q0) * glm::vec3(0, 1, 0);
        else if (axis == 0)
            ax = glm::angleAxis(-glm::radians(from.z), glm::vec3(0, 0, 1)) * glm::vec3(1, 0, 0);
        else
            ax = glm::vec3(0, 0, 1);
        ax = glm::normalize(ax) * (glm::radians(d[axis]) * 0.5f);
        h.kind = uint8_t(Kind::RotateArc);
        h.a[0] = q0.w, h.a[1] = q0.x, h.a[2] = q0.y, h.a[3] = q0.z;
        for (int i = 0; i < 3; ++i) h.b[i] = ax[i];
    }
    // The start rotation turned by s times the whole turn about the fixed axis.
    static glm::quat arcAt(const Hot& h, float s) {
        glm::quat q0(h.a[0], h.a[1], h.a[2], h.a[3]);
        glm::vec3 v(h.b[0], h.b[1], h.b[2]);
        float half = glm::length(v);
        if (!(half > 0)) return q0;
        float sn, cs;
        sinCos(double(half) * s, sn, cs);
        glm::vec3 u = v * (sn / half);
        return q0 * glm::quat(cs, u.x, u.y, u.z);
    }
    static void write(const Hot& h, float s) {
        glm::quat q;
        if (Kind(h.kind) == Kind::RotateArc) {
            q = arcAt(h, s);
        } else {
            glm::vec3 v = lerp3(h, s);
            q = eulerQuat(v.x, v.y, v.z);
        }
        if (h.local)
            h.obj->transform().setLocalRotation(q);
        else
            h.obj->transform().setRotation(q);
    }
};

struct ScaleTween {
    static void capture(Hot& h, const Node& n) {
        setFromTo(h, h.obj->transform().localScale(), glm::vec3(n.to));
    }
    static void write(const Hot& h, const Node& n, float s, bool end) {
        h.obj->transform().setLocalScale(end ? glm::vec3(n.to) : lerp3(h, s));
    }
};

struct ScaleAxisTween {
    static void capture(Hot& h, const Node& n) {
        h.a[0] = h.obj->transform().localScale()[h.axis];
        h.b[0] = n.to.x - h.a[0];
    }
    static void write(const Hot& h, const Node& n, float s, bool end) {
        glm::vec3 sc = h.obj->transform().localScale();
        sc[h.axis] = end ? n.to.x : h.a[0] + h.b[0] * s;
        h.obj->transform().setLocalScale(sc);
    }
};

struct ValueTween {
    static void capture(Node& n) {
        n.valueFrom = n.get ? n.get() : n.to;
        n.valueDelta = n.to - n.valueFrom;
    }
    static void write(const Node& n, float s, bool end) {
        if (n.set) n.set(end ? n.to : n.valueFrom + n.valueDelta * s);
    }
};

}  // namespace pf::tween_parts
