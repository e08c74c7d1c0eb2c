# The readers of the game's tables and the player's files, one fuzz target each, and their seed
# corpora made from the built sample game (build-fuzz/corpus/<target>/).
set(LUMO_FILE_READER_DEPS game_save game_script game_message game_scene game_screens game_app game_movie
    game_resources platform_headless platform_movie engine_archive)
foreach(t save option_file read_flags eye_definition system_buttons key_bindings name_table icon_list
          abbreviations event_cg_list movie_stream movie_unmask)
  lumo_fuzz(${t} SOURCES file_readers_fuzz.cpp file_readers_entry.cpp DEPS ${LUMO_FILE_READER_DEPS})
  target_include_directories(fuzz_${t} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(fuzz_${t} PRIVATE LUMO_FUZZ_TARGET="${t}")
endforeach()

add_executable(fuzz_make_seeds make_seeds.cpp file_reader_seeds.cpp)
target_link_libraries(fuzz_make_seeds PRIVATE ${LUMO_FILE_READER_DEPS})
target_include_directories(fuzz_make_seeds PRIVATE ${PROJECT_SOURCE_DIR})
target_link_options(fuzz_make_seeds PRIVATE -fsanitize=address,undefined)
# A movie of a third of a second with sound, when the ffmpeg tool is there.
find_program(LUMO_FFMPEG ffmpeg)
set(seed_movie "")
if(LUMO_FFMPEG)
  set(seed_movie ${CMAKE_CURRENT_BINARY_DIR}/seed_movie.mpg)
  add_custom_command(OUTPUT ${seed_movie}
    COMMAND ${LUMO_FFMPEG} -nostdin -v error -y -f lavfi -i testsrc=size=48x32:rate=25 -f lavfi
            -i sine=frequency=440:sample_rate=22050 -t 0.34 -c:v mpeg1video -c:a mp2 -f mpeg ${seed_movie}
    VERBATIM)
endif()
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/corpus/.made
  COMMAND fuzz_make_seeds ${PROJECT_BINARY_DIR}/demo ${PROJECT_BINARY_DIR}/corpus ${seed_movie}
  COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/corpus/.made
  DEPENDS fuzz_make_seeds demo_game ${seed_movie}
  COMMENT "Making the seed corpora of the file-reader fuzz targets")
add_custom_target(fuzz_corpus ALL DEPENDS ${PROJECT_BINARY_DIR}/corpus/.made)
