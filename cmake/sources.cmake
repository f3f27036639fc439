# The source files of every library, each listed once. Included by the native
# build (CMakeLists.txt) and the browser build (web/CMakeLists.txt); paths are
# relative to the repository root, MQ_ROOT.

function(mq_sources var folder)
  set(files)
  foreach(f ${ARGN})
    list(APPEND files ${MQ_ROOT}/${folder}/${f})
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# ---- the game core: sees only the game's face, platform/game_platform.h ----
# One library per folder, from the ground up (HACKING.md, "The layers"): a
# folder's library links only the folders below it that it includes.
mq_sources(MQ_TEXT_SOURCES src/text catalogue.cpp cp437.cpp language.cpp page_texts.cpp utf8.cpp)
include(${MQ_ROOT}/cmake/catalogues.cmake)
mq_catalogue_source(MQ_CATALOGUE_SOURCE)
list(APPEND MQ_TEXT_SOURCES ${MQ_CATALOGUE_SOURCE})
mq_sources(MQ_GAME_SOURCES src/game control.cpp log.cpp)
mq_sources(MQ_DEVICES_SOURCES src/devices files.cpp font.cpp keyboard.cpp screen.cpp sound.cpp strings_clock_random.cpp)
mq_sources(MQ_DATA_SOURCES src/data
  ansi_text.cpp bank.cpp content_files.cpp content_rules.cpp editor_text.cpp memory_image.cpp list_checks.cpp pairs_import.cpp
  picture_import.cpp pictures.cpp topic_sets.cpp wordlist.cpp)
include(${MQ_ROOT}/cmake/topic_sets.cmake)
mq_topic_set_source(MQ_TOPIC_SET_SOURCE)
list(APPEND MQ_DATA_SOURCES ${MQ_TOPIC_SET_SOURCE})
mq_sources(MQ_PLAYFIELD_SOURCES src/playfield levelscreen.cpp prizes.cpp)
mq_sources(MQ_SCORES_SOURCES src/scores highscores.cpp)
mq_sources(MQ_QUIZ_SOURCES src/quiz prepare.cpp)
mq_sources(MQ_ACTORS_SOURCES src/actors capture.cpp chasers.cpp player.cpp question.cpp)
mq_sources(MQ_FLOW_SOURCES src/flow flow.cpp startup.cpp)
mq_sources(MQ_REPORT_SOURCES src/report playlog.cpp report_files.cpp results.cpp)
mq_sources(MQ_MENU_SOURCES src/menu
  convert_screen.cpp entry_form.cpp file_chooser.cpp howto_page.cpp howto_screen.cpp import_screen.cpp key_derivation.cpp
  list_screen.cpp menu_kit.cpp menu_model.cpp menu_options.cpp menu_results.cpp menu_screens.cpp menu_state.cpp
  menu_ui.cpp picture_screen.cpp results_screen.cpp scores_screen.cpp settings_screen.cpp teacher_lock.cpp
  topic_editor.cpp)
# All of it, for the browser build's one set of objects.
set(MQ_CORE_SOURCES ${MQ_TEXT_SOURCES} ${MQ_GAME_SOURCES} ${MQ_DEVICES_SOURCES} ${MQ_DATA_SOURCES} ${MQ_PLAYFIELD_SOURCES}
  ${MQ_SCORES_SOURCES} ${MQ_QUIZ_SOURCES} ${MQ_ACTORS_SOURCES} ${MQ_FLOW_SOURCES} ${MQ_REPORT_SOURCES} ${MQ_MENU_SOURCES})

# ---- common services shared by the back ends ----
# Every back end: the game directory, the user's own files, the clock, key
# names, speaker synthesis.
mq_sources(MQ_COMMON_SOURCES src/platform/common
  class_folder.cpp clock_reading.cpp game_directory.cpp folder_listing.cpp key_strings.cpp locale_environment.cpp safe_open.cpp
  sharing.cpp speaker.cpp teacher_places.cpp user_files.cpp)
# The native back ends only: key files, output files, PNG pictures (libpng),
# reading PNG and JPEG pictures (libpng, libjpeg), starting programs.
mq_sources(MQ_COMMON_NATIVE_SOURCES src/platform/common
  class_folder_admin.cpp keyfile.cpp output_file.cpp picture_decode.cpp picture_orientation.cpp png_writer.cpp program_start.cpp)

# ---- back ends ----
mq_sources(MQ_HEADLESS_SOURCES src/platform/headless headless.cpp)
mq_sources(MQ_DESKTOP_SOURCES src/platform/desktop
  sdl_audio.cpp sdl_events.cpp sdl_keys.cpp sdl_platform.cpp sdl_present.cpp sdl_picture_transfer.cpp
  x11_errors.cpp)
# The browser's key names build anywhere (the native tests check them); the
# rest needs Emscripten.
mq_sources(MQ_BROWSER_KEY_SOURCES src/platform/browser web_keys.cpp)
mq_sources(MQ_BROWSER_SOURCES src/platform/browser web_audio.cpp web_platform.cpp)

# ---- programs ----
mq_sources(MQ_PROGRAM_RUN_SOURCES src/programs program_runs.cpp)
mq_sources(MQ_PROGRAM_NATIVE_SOURCES src/programs program_main.cpp make_platform.cpp)
# The options table (its own library: it is given the project's version).
mq_sources(MQ_PROGRAM_OPTIONS_SOURCES src/programs program_options.cpp)
mq_sources(MQ_PROGRAM_WEB_SOURCES src/programs web_main.cpp)

# ---- the content tool (native only) ----
mq_sources(MQ_CONTENT_TOOL_SOURCES tools/content
  build_plan.cpp check.cpp check_figures.cpp check_mazes.cpp check_text.cpp editor_files.cpp export.cpp
  picture_commands.cpp render.cpp sources.cpp)
mq_sources(MQ_CONTENT_TOOL_MAIN_SOURCES tools/content main.cpp)
