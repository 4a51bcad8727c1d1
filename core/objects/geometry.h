#pragma once

#include <algorithm>

namespace core {

// A screen column and row; the origin is the top left corner.
struct TPoint {
    int x = 0;
    int y = 0;

    constexpr TPoint operator+(TPoint other) const { return {x + other.x, y + other.y}; }
    constexpr TPoint operator-(TPoint other) const { return {x - other.x, y - other.y}; }
    constexpr TPoint& operator+=(TPoint other) { return *this = *this + other; }
    constexpr TPoint& operator-=(TPoint other) { return *this = *this - other; }
    constexpr bool operator==(const TPoint&) const = default;
};

// A rectangle from `a`, its top left cell, to `b`, the corner just outside it.
struct TRect {
    TPoint a;
    TPoint b;

    constexpr TRect() = default;
    constexpr TRect(TPoint topLeft, TPoint bottomRight) : a(topLeft), b(bottomRight) {}
    constexpr TRect(int left, int top, int right, int bottom) : a{left, top}, b{right, bottom} {}

    constexpr int Width() const { return b.x - a.x; }
    constexpr int Height() const { return b.y - a.y; }
    constexpr TPoint Size() const { return b - a; }
    constexpr bool Empty() const { return a.x >= b.x || a.y >= b.y; }
    constexpr bool Contains(TPoint p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
    constexpr bool operator==(const TRect&) const = default;

    constexpr void Move(int dx, int dy) {
        a += {dx, dy};
        b += {dx, dy};
    }

    constexpr void Grow(int dx, int dy) {
        a -= {dx, dy};
        b += {dx, dy};
        Normalise();
    }

    constexpr void Intersect(const TRect& other) {
        a = {std::max(a.x, other.a.x), std::max(a.y, other.a.y)};
        b = {std::min(b.x, other.b.x), std::min(b.y, other.b.y)};
        Normalise();
    }

    // An empty rectangle counts with its corners, so it pulls the result towards the origin.
    constexpr void Union(const TRect& other) {
        a = {std::min(a.x, other.a.x), std::min(a.y, other.a.y)};
        b = {std::max(b.x, other.b.x), std::max(b.y, other.b.y)};
    }

private:
    // Every empty result is the same rectangle.
    constexpr void Normalise() {
        if (Empty()) *this = {};
    }
};

}  // namespace core
