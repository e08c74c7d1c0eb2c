# Glyph renderer: message text per glyph and per page, against FreeType rendering the same
# glyphs without our cache.
lumo_bench(text SOURCES text_renderer_bench.cpp DEPS game_text)
