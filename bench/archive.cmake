# The LZSS decoder of the archive members against zlib's inflate.
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
lumo_bench(archive SOURCES archive_lzss_bench.cpp DEPS engine_archive platform ZLIB::ZLIB PNG::PNG)
