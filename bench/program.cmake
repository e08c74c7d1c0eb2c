# The whole program's anchor: a bare SDL window opened and one frame shown (bench/run-all
# times the game's start-up against it).
pkg_check_modules(BENCH_SDL2 REQUIRED IMPORTED_TARGET sdl2)
add_executable(bench_window_open window_open.cpp)
target_link_libraries(bench_window_open PRIVATE PkgConfig::BENCH_SDL2)
