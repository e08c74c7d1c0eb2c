# The scene: composing a typical frame of image objects in every format, as a ratio to a
# full-frame memcpy.
lumo_bench(scene SOURCES scene_compose.cpp DEPS game_scene)
