# Sound: decoding (Ogg Vorbis, MP3) and mixing, as multiples of real time (counter x_realtime).
pkg_check_modules(BENCH_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
lumo_bench(sound SOURCES sound_decode.cpp DEPS engine_sound PkgConfig::BENCH_VORBISENC)
