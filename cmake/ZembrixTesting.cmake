find_package(GTest REQUIRED)

set(ZEMBRIX_MEDIA_DIR ${CMAKE_BINARY_DIR}/test-media)
file(MAKE_DIRECTORY ${ZEMBRIX_MEDIA_DIR})
find_program(FFMPEG_COMMAND ffmpeg REQUIRED)

# zembrix_add_media(NAME file.ext ARGS <ffmpeg arguments before the output>)
# Makes one test medium with FFmpeg's command line, once, as a CTest fixture
# named media_<file.ext>; tests that need it list that fixture in FIXTURES.
function(zembrix_add_media)
  cmake_parse_arguments(M "" "NAME" "ARGS" ${ARGN})
  set(fixture media_${M_NAME})
  if(TEST ${fixture})
    return()
  endif()
  # The arguments travel as one shell-like string (a CMake list would arrive
  # joined by semicolons); make_media.cmake splits it again.
  list(JOIN M_ARGS " " joined_args)
  add_test(NAME ${fixture}
    COMMAND ${CMAKE_COMMAND} -DFFMPEG=${FFMPEG_COMMAND} -DOUT=${ZEMBRIX_MEDIA_DIR}/${M_NAME}
            "-DARGS=${joined_args}" -P ${CMAKE_SOURCE_DIR}/cmake/make_media.cmake)
  set_tests_properties(${fixture} PROPERTIES FIXTURES_SETUP ${fixture} LABELS media)
endfunction()

# Most tests declare no QObject: their meta-object step (a scan of every source and
# a compiled file per executable) is skipped. A source with Q_OBJECT, Q_GADGET or
# an included .moc keeps it.
function(zembrix_moc_only_when_needed target)
  foreach(src ${ARGN})
    get_filename_component(path ${src} ABSOLUTE)
    get_filename_component(dir ${path} DIRECTORY)
    get_filename_component(stem ${path} NAME_WE)
    foreach(file ${path} ${dir}/${stem}.h)
      if(EXISTS ${file})
        file(STRINGS ${file} qt_markers REGEX "Q_OBJECT|Q_GADGET|#include \".*\\.moc\"")
        if(qt_markers)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# Test code is compiled with light optimisation and line tables only: it is most
# of the build, and what it measures runs in the libraries, built as configured.
set(ZEMBRIX_TEST_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)

# zembrix_add_test(NAME name SOURCES ... [LIBS ...] [MEDIA file.ext ...] [ENV K=V ...]
#                  [TIMEOUT s] [LABELS ...] [XVFB])
# XVFB: the test needs a real X display (OpenGL, screenshots); others run offscreen.
# LABELS realtime: the test checks real-time playback figures: real-time tests
# run one at a time, and sanitizer runs (whose slowdown makes the figures
# meaningless) leave them out.
# One executable per test group. Every test gets its own HOME and XDG folders so
# no test ever reads or writes the user's real store, Trash or caches.
function(zembrix_add_test)
  cmake_parse_arguments(T "XVFB" "NAME;TIMEOUT" "SOURCES;LIBS;MEDIA;ENV;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  zembrix_moc_only_when_needed(${T_NAME} ${T_SOURCES})
  set_property(GLOBAL APPEND PROPERTY ZEMBRIX_TEST_TARGETS ${T_NAME})
  target_compile_options(${T_NAME} PRIVATE ${ZEMBRIX_TEST_COMPILE_OPTIONS})
  target_precompile_headers(${T_NAME} REUSE_FROM zembrix_test_main)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock zembrix_test_main)
  set(home ${CMAKE_BINARY_DIR}/test-home/${T_NAME})
  # XVFB tests draw on the X display that scripts/test starts around the whole
  # run (one Xvfb for all: parallel xvfb-run -a starts race for display numbers).
  set(platform offscreen)
  if(T_XVFB)
    set(platform xcb)
    list(APPEND T_LABELS xvfb)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(fixtures)
  foreach(m ${T_MEDIA})
    list(APPEND fixtures media_${m})
  endforeach()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # Tests on the shared X display take turns: screenshots and pointer events
  # of one would otherwise land on another's windows. Real-time tests take
  # turns too: two movies playing at once on a 2-core machine move each
  # other's figures.
  set(locks)
  if(T_XVFB)
    list(APPEND locks x-display)
  endif()
  if("realtime" IN_LIST T_LABELS)
    list(APPEND locks real-time)
  endif()
  if(locks)
    set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK "${locks}")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    LABELS "${T_LABELS}"
    FIXTURES_REQUIRED "${fixtures}"
    ENVIRONMENT "ZEMBRIX_AUDIO=headless;QT_QPA_PLATFORM=${platform};ZEMBRIX_MEDIA_DIR=${ZEMBRIX_MEDIA_DIR};ZEMBRIX_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZEMBRIX_BINARY_DIR=${CMAKE_BINARY_DIR};HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;${T_ENV}")
  file(MAKE_DIRECTORY ${home}/config ${home}/data ${home}/cache)
endfunction()
