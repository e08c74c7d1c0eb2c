# Message windows: rendering a full page into its message area and typing a page onto the
# screen, each as a ratio to copying one 800 x 600 frame with memcpy in the same run.
lumo_bench(messages SOURCES messages_page_bench.cpp DEPS game_message)
