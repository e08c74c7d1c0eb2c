# Fuzz targets of the archive reader and the LZSS codec.
lumo_fuzz(archive_reader SOURCES archive_reader_fuzz.cpp archive_entries.cpp DEPS engine_archive)
lumo_fuzz(archive_lzss SOURCES archive_lzss_fuzz.cpp archive_entries.cpp DEPS engine_archive)
