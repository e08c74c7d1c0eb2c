# Fuzz target of the script reader (chunks, tags, labels, flow, variables).
lumo_fuzz(script SOURCES script_fuzz_main.cpp script_fuzz_entry.cpp DEPS game_script)
target_include_directories(fuzz_script PRIVATE ${PROJECT_SOURCE_DIR})
