# The slot list of the save/load screen and the menu screens' definition rows.
lumo_fuzz(screens SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/screens_fuzz.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_slot_entry.cpp
  DEPS game_screens
)
