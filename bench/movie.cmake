# Movies: decoding and conversion of an 800 x 600 picture against the time one picture is shown,
# and how far the picture drifts from the sound over a minute on the virtual clock.
lumo_bench(movie SOURCES movie_bench.cpp DEPS game_movie platform_headless demo_builder_lib)
