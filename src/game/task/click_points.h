// Where a click hits each item a screen offers at this moment (its buttons, rows, cards and
// choices), and the step from one of them to the next in a direction: what lets a player
// without a mouse (on a game pad) go from item to item with the pointer moved onto each.
#pragma once
#include <optional>
#include <vector>

namespace game {

struct ClickPoint {
    int x = 0, y = 0;
    bool operator==(const ClickPoint&) const = default;
};
using ClickPoints = std::vector<ClickPoint>;

/// Adds the centre of the w x h rectangle at (x, y); a rectangle without area adds nothing (a
/// row missing from its file, which holds no point either).
void AddCentre(ClickPoints& out, int x, int y, int w, int h);

enum class StepDirection { Up, Down, Left, Right };

/// The point to step to from `from` (the pointer) in direction `d`: of the points lying that
/// way (strictly), the one with the least 13 x (distance along d)^2 + (distance across)^2,
/// so that a step goes to the next row (or column) before a nearer point further on, as in a
/// list of choices of different lengths; the first in `points` on a tie. When none lies that
/// way the step wraps round: it goes to the point nearest the opposite edge by the same
/// measure (down from the last row, to the first). Nothing when `points` is empty.
std::optional<ClickPoint> StepClickPoint(const ClickPoints& points, ClickPoint from, StepDirection d);

}  // namespace game
