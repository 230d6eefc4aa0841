# Each top folder X holds two kinds of sources:
#   X/*.cpp     the folder's part of the pure core: library zembrix_X, no Qt Widgets
#   X/ui/*.cpp  its widget-side part, compiled into zembrix_shell
# Globbing keeps the many small files of a folder from fighting over one list.
function(zembrix_core_library folder)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  file(GLOB core_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER core_sources EXCLUDE REGEX "/ui/")
  if(NOT core_sources)
    set(core_sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(zembrix_${folder} STATIC ${core_sources})
  target_link_libraries(zembrix_${folder} PUBLIC ${L_LIBS})
endfunction()

function(zembrix_shell_sources)
  file(GLOB ui_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  # An executable's entry point belongs to its executable, not to the library.
  list(FILTER ui_sources EXCLUDE REGEX "/main\\.cpp$")
  if(ui_sources)
    target_sources(zembrix_shell PRIVATE ${ui_sources})
  endif()
endfunction()
