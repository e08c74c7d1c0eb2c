# Image decoding: BMP and PNG bytes into CDIBs and surfaces of every format.
lumo_fuzz(graphics SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/graphics_fuzz.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphics_decode.cpp
  DEPS engine_graphics
)
