// The items a click hits, and the steps between them.
#include "game/task/click_points.h"

namespace game {

// Gathers the centres of item rectangles and chooses which one a directional step lands on.
// StepClickPoint searches the list with Nearest and, if no point lies that way, searches once more
// from a start beyond the opposite edge. The list is only read while stepping.
void AddCentre(ClickPoints& out, int x, int y, int w, int h) {
    if (w > 0 && h > 0) out.push_back({x + w / 2, y + h / 2});
}

namespace {

// Beyond any edge of any screen the game draws.
constexpr int kFar = 1 << 20;

std::optional<ClickPoint> Nearest(const ClickPoints& points, ClickPoint from, StepDirection d) {
    std::optional<ClickPoint> best;
    long long best_score = 0;
    for (const ClickPoint& p : points) {
        const int dx = p.x - from.x, dy = p.y - from.y;
        int along = 0, across = 0;
        switch (d) {
        case StepDirection::Up: along = -dy, across = dx; break;
        case StepDirection::Down: along = dy, across = dx; break;
        case StepDirection::Left: along = -dx, across = dy; break;
        case StepDirection::Right: along = dx, across = dy; break;
        }
        if (along <= 0) continue;
        // Going down from (0, 0), (100, 20) scores 13 x 400 + 10000 = 15200 and beats (0, 40) with
        // 20800. The sum is 64-bit because a start at kFar makes the square exceed an int.
        const long long score = 13LL * along * along + 1LL * across * across;
        if (!best || score < best_score) best = p, best_score = score;
    }
    return best;
}

}  // namespace

std::optional<ClickPoint> StepClickPoint(const ClickPoints& points, ClickPoint from, StepDirection d) {
    if (auto next = Nearest(points, from, d)) return next;
    // Only the coordinate along d moves. From that far, one pixel along d outweighs sideways
    // offsets of up to about 5000 pixels, so the row at the edge wins.
    ClickPoint edge = from;
    switch (d) {
    case StepDirection::Up: edge.y = kFar; break;
    case StepDirection::Down: edge.y = -kFar; break;
    case StepDirection::Left: edge.x = kFar; break;
    case StepDirection::Right: edge.x = -kFar; break;
    }
    return Nearest(points, edge, d);
}

}  // namespace game
