// Quads as the scene walk hands them to a renderer, built from canvas rectangles.
#pragma once

#include <SDL.h>

#include <cmath>

#include "engine/render/Renderer.hpp"

namespace ft_test {

/// An unrotated quad over canvas rectangle (x, y, w, h) showing texels (u0, v0)-(u1, v1).
inline engine::Quad quad(float x, float y, float w, float h, SDL_Color c = {255, 255, 255, 255},
                         float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    engine::Quad q;
    const float xs[4] = {x, x + w, x, x + w};
    const float ys[4] = {y, y, y + h, y + h};
    const float us[4] = {u0, u1, u0, u1};
    const float vs[4] = {v1, v1, v0, v0};
    for (int i = 0; i < 4; ++i) q[i] = {xs[i], ys[i], us[i], vs[i], c.r, c.g, c.b, c.a};
    return q;
}

/// The same quad turned by `degrees` about its centre.
inline engine::Quad turned(engine::Quad q, float degrees) {
    const float cx = (q[0].x + q[3].x) / 2;
    const float cy = (q[0].y + q[3].y) / 2;
    const float a = degrees * 3.14159265f / 180.0f;
    for (engine::Vertex& v : q) {
        const float dx = v.x - cx;
        const float dy = v.y - cy;
        v.x = cx + dx * std::cos(a) + dy * std::sin(a);
        v.y = cy - dx * std::sin(a) + dy * std::cos(a);
    }
    return q;
}

}  // namespace ft_test
