# Transitions: the cost of one frame of every transition on the 800 x 600 screen, in 8888 and
# 565, as a multiple of copying one frame with memcpy.
lumo_bench(effects SOURCES effects_transitions.cpp DEPS game_effects platform_headless)
