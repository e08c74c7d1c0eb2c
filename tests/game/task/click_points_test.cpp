// The step from item to item: the next row or column first, then the nearest across; round
// to the far side when nothing lies that way.
#include <gtest/gtest.h>

#include "game/task/click_points.h"

namespace {

using namespace game;
using D = StepDirection;

// A list of three choices whose first characters do not line up (a ragged list), 40 pixels
// apart, and a bar of three buttons lower down.
const ClickPoints kScreen = {{300, 100}, {150, 140}, {300, 180}, {400, 425}, {450, 425}, {500, 425}};

struct StepCase {
    const char* name;
    ClickPoint from;
    D direction;
    ClickPoint want;
};
// clang-format off
constexpr StepCase kSteps[] = {
    // The next row wins over the point straight below it two rows on.
    {"down a ragged list",                  {300, 100}, D::Down,  {150, 140}},
    {"up a ragged list",                    {300, 180}, D::Up,    {150, 140}},
    {"from the list's end to the bar",      {300, 180}, D::Down,  {400, 425}},
    {"along the bar",                       {450, 425}, D::Right, {500, 425}},
    {"back along the bar",                  {450, 425}, D::Left,  {400, 425}},
    {"up from the bar, nearest across",     {500, 425}, D::Up,    {300, 180}},
    // Nothing lies that way: round to the opposite edge, nearest the pointer across.
    {"down from the bar wraps to the top",  {450, 425}, D::Down,  {300, 100}},
    {"right from the end wraps left",       {500, 425}, D::Right, {150, 140}},
    {"up from the top wraps to the bottom", {300, 100}, D::Up,    {400, 425}},
    // A pointer between items (the mouse left it there) steps to the nearest that way.
    {"from nowhere in particular",          {0, 0},     D::Down,  {300, 100}},
};
// clang-format on

TEST(StepClickPoint, NextRowFirstThenNearestAndRoundTheEdge) {
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(c.name);
        const auto got = StepClickPoint(kScreen, c.from, c.direction);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, c.want) << got->x << ", " << got->y;
    }
    EXPECT_FALSE(StepClickPoint({}, {0, 0}, D::Down));
    // A single item is reached from anywhere, itself included.
    EXPECT_EQ(StepClickPoint({{5, 5}}, {5, 5}, D::Left), (ClickPoint{5, 5}));
}

TEST(AddCentre, RowsWithoutAreaAddNothing) {
    ClickPoints out;
    AddCentre(out, 10, 20, 5, 4);
    AddCentre(out, 10, 20, 0, 4);
    AddCentre(out, 10, 20, 5, -1);
    EXPECT_EQ(out, (ClickPoints{{12, 22}}));
}

}  // namespace
