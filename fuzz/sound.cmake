# Sound file readers: WAVE, the converters, MP3 and Ogg Vorbis, and the buffers on them.
lumo_fuzz(sound_decoders SOURCES sound_decoders.cpp sound_exercise.cpp DEPS engine_sound platform_headless)
