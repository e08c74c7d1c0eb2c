# Fuzz target of the interpreter (every command of the table on random tags).
lumo_fuzz(interpreter SOURCES interpreter_fuzz.cpp interpreter_entry.cpp DEPS game_script platform_headless)
target_include_directories(fuzz_interpreter PRIVATE ${PROJECT_SOURCE_DIR})
