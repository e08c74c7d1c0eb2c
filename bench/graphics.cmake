# Graphics benchmarks: the blitters on 800 x 600 surfaces in every format, beside memcpy
# and, when its development files are installed, pixman on the same data.
pkg_check_modules(LUMO_PIXMAN QUIET IMPORTED_TARGET pixman-1)
if(LUMO_PIXMAN_FOUND)
  lumo_bench(blit SOURCES blit_bench.cpp DEPS engine_blit PkgConfig::LUMO_PIXMAN)
  target_compile_definitions(bench_blit PRIVATE LUMO_BENCH_PIXMAN=1)
else()
  lumo_bench(blit SOURCES blit_bench.cpp DEPS engine_blit)
endif()
