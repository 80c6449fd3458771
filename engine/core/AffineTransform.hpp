/*
 * Composes, inverts and applies 2D transforms held as six floats, a 2 by 2 linear part and an
 * offset. Points are mapped by apply, chains are built with concat from the outside in, and
 * applyToRect maps corners through apply to find bounds. Everything returns a new value, so no
 * call changes its operands.
 */
#pragma once

#include <cmath>

#include "engine/core/Geometry.hpp"

namespace engine {

/// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }

    [[nodiscard]] constexpr Vec2 apply(Vec2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    /// this applied after `inner` (result maps p to this(inner(p))).
    [[nodiscard]] constexpr AffineTransform concat(const AffineTransform& inner) const {
        // The inner offset passes through this map's linear part: scaling by 2 over a shift of 3
        // gives tx = 6, the reverse order gives 3.
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    [[nodiscard]] AffineTransform inverted() const {
        float det = a * d - b * c;
        // A map that flattens the plane has no inverse; the identity avoids dividing by zero.
        if (det == 0.0f) return identity();
        float inv = 1.0f / det;
        // For x' = 2x + 6 and y' = 2y, det is 4 and the new tx is -12 / 4 = -3, so x = x'/2 - 3.
        return {
            d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    /// Smallest axis-aligned rectangle holding the image of `r`.
    [[nodiscard]] Rect applyToRect(const Rect& r) const {
        // All four corners are needed, since rotation, skew or mirroring can make any of them the
        // extreme one.
        Vec2 p0 = apply({r.minX(), r.minY()}), p1 = apply({r.maxX(), r.minY()});
        Vec2 p2 = apply({r.minX(), r.maxY()}), p3 = apply({r.maxX(), r.maxY()});
        float minX = std::fmin(std::fmin(p0.x, p1.x), std::fmin(p2.x, p3.x));
        float maxX = std::fmax(std::fmax(p0.x, p1.x), std::fmax(p2.x, p3.x));
        float minY = std::fmin(std::fmin(p0.y, p1.y), std::fmin(p2.y, p3.y));
        float maxY = std::fmax(std::fmax(p0.y, p1.y), std::fmax(p2.y, p3.y));
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

}  // namespace engine
