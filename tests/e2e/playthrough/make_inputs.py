#!/usr/bin/env python3
# Writes the recorded playthroughs of the sample game beside this script: promise.txt and
# letter.txt play from the title to each ending, reload.txt loads again what promise.txt saved,
# letter_pad.txt plays the letter's route with a game pad alone.
#
# Most of a route is a click every 6 frames at a few points in turn: a click on a choice takes
# it, any other click completes or turns the page, so each choice is taken at the one point of
# the route that lies on it. Where the story is changed, run a route with --trace-script: every
# line carries its frame, and the frames below (the save, the quick save and load, the tarot
# table, the end) move to where the trace shows them. Then the goldens of
# tests/e2e/playthrough_test.cpp are made again (UPDATE_GOLDEN=1) and looked at.
import os

HERE = os.path.dirname(os.path.abspath(__file__))
STEP = 6

# Where things lie on the screen (see tests/e2e/choice_test.cpp and the screens' tables).
FIRST_LINE, SECOND_LINE = (77, 481), (77, 517)  # a text choice's two lines
SHOP, PARK = (300, 140), (300, 205)  # the special list's first two slots
HOUSE, TREE = (180, 330), (400, 300)  # places on the town picture
CARDS = [(664, 119), (687, 299), (341, 299), (446, 136)]  # four of the tarot table's six places
NEW_GAME = (160, 500)  # the title's first card
CONTINUE = (256, 500)  # its second card, once an ending has added the extras card
SLOT_2 = (245, 135)  # the second slot of the save and load screens
CENTRE = (400, 300)


def title_to_new_game():
    # A click skips the logo, one more answers the click prompt, then the new-game card.
    return [(20, "click left 400 300"), (140, "click left 400 300"), (175, "move %d %d" % NEW_GAME),
            (190, "click left %d %d" % NEW_GAME)]


def clicks(first, last, points):
    return [(f, "click left %d %d" % points[i % len(points)]) for i, f in enumerate(range(first, last, STEP))]


def write(name, header, answers, events, end):
    with open(os.path.join(HERE, name), "w") as out:
        out.write("# Made by make_inputs.py; change that and run it again rather than this file.\n")
        for line in header:
            out.write("# " + line + "\n")
        for a in answers:
            out.write("answer %s\n" % a)
        for frame, event in sorted(events, key=lambda e: e[0]):
            out.write("%d %s\n" % (frame, event))
        out.write("%d end\n" % end)


# The promise: the river, the bookshop, the house, the fortune (a card), the promise. On the way
# the save screen saves into its second slot, and a quick save is loaded again a page later.
SAVE_AT = 1352           # clicks stop while a page of the second chapter is typed; then F1
QUICK_SAVE_AT = 2096     # clicks stop at a page of the autumn; then F4
QUICK_LOAD_AT = 2180     # two pages on, F5
TAROT_FROM, TAROT_TO = 2530, 2590  # the table is open (it opened at 2513)
PROMISE_TITLE = 3247     # the play returns to the title
PROMISE_END = PROMISE_TITLE + 120
promise = title_to_new_game()
promise += clicks(220, SAVE_AT, [FIRST_LINE, SHOP, HOUSE])
promise += [(SAVE_AT + 38, "key F1"), (SAVE_AT + 68, "click left %d %d" % SLOT_2),
            (SAVE_AT + 74, "click left %d %d" % SLOT_2), (SAVE_AT + 118, "click right 400 300")]
promise += clicks(SAVE_AT + 158, QUICK_SAVE_AT, [FIRST_LINE, SHOP, HOUSE])
promise += [(QUICK_SAVE_AT + 30, "key F4")]
promise += clicks(QUICK_SAVE_AT + 60, QUICK_LOAD_AT, [CENTRE])
promise += [(QUICK_LOAD_AT + 30, "key F5")]
promise += clicks(QUICK_LOAD_AT + 60, TAROT_FROM, [FIRST_LINE, CENTRE])
promise += clicks(TAROT_FROM, TAROT_TO, CARDS)
promise += clicks(TAROT_TO, PROMISE_TITLE, [FIRST_LINE, CENTRE])
write("promise.txt",
      ["The sample game from the title to its ending \"promise\": the river, the bookshop, the house,",
       "the fortune room and a card, the promise under the cherry tree. The save screen saves into",
       "its second slot in the second chapter (the answer yes), a quick save in the autumn (yes) is",
       "loaded again two pages later (yes), the tarot's card is confirmed (yes)."],
      ["yes", "yes", "yes", "yes"], promise, PROMISE_END)

# The letter: the town, the park, the tree, the stalls, the letter to the sky.
LETTER_TITLE = 2881      # the play returns to the title
LETTER_END = LETTER_TITLE + 120
letter = title_to_new_game()
letter += clicks(220, LETTER_TITLE, [SECOND_LINE, PARK, TREE])
write("letter.txt",
      ["The sample game from the title to its ending \"letter\": the town, the park, the tree, the",
       "festival's stalls, and the letter sent to the sky."],
      [], letter, LETTER_END)

# The saves of promise.txt loaded again: from the title the continue card opens the load
# screen, whose second slot is loaded (yes); a page on, the quick save is loaded (yes).
RELOAD_END = 520
reload_events = [(20, "click left 400 300"), (140, "click left 400 300"), (175, "move %d %d" % CONTINUE),
                 (190, "click left %d %d" % CONTINUE), (240, "click left %d %d" % SLOT_2),
                 (246, "click left %d %d" % SLOT_2), (380, "click left 400 300"), (400, "key F5")]
write("reload.txt",
      ["The saves that promise.txt wrote, loaded again: the second slot through the title's load",
       "screen, then the quick save."],
      ["yes", "yes"], reload_events, RELOAD_END)

# The letter's route with the pad alone: A takes the click prompt, the D-pad's right moves the
# pointer onto the new-game card and A starts the play; then A every 15 frames, and at each
# choice (the frame it shows) the directions that carry the pointer onto the route's item before
# A takes it.
PAD_CHOICES = [(1172, ["pad down"]),                          # the town
               (1292, ["pad down", "pad down"]),              # the park
               (1427, ["pad down"]),                          # the tree
               (3677, ["pad up"]),                            # the stalls
               (4697, ["pad down", "pad down", "pad down"])]  # the letter
PAD_TITLE = 5102
pad = [(165, "pad a"), (200, "pad right"), (215, "pad a")]
held = []
for shown, moves in PAD_CHOICES:
    pad += [(shown + 2 + 2 * i, m) for i, m in enumerate(moves)] + [(shown + 6 + 2 * len(moves), "pad a")]
    held.append((shown - 1, shown + 10 + 2 * len(moves)))
pad += [(f, "pad a") for f in range(300, PAD_TITLE, 15) if not any(a <= f <= b for a, b in held)]
write("letter_pad.txt",
      ["The sample game from the title to its ending \"letter\" with a game pad alone: A every 15",
       "frames turns the pages, and at each choice the D-pad moves the pointer onto the route's item",
       "before A takes it: the town, the park, the tree, the stalls and the letter to the sky."],
      [], pad, PAD_TITLE + 120)
