# Runs FFmpeg once for one test medium; a medium already made with the same
# arguments is kept. The file
# is written under a temporary name (same extension, so FFmpeg picks the same
# container) and renamed, so an interrupted run never leaves half a medium.
# The arguments are kept beside the medium, so a changed recipe makes it anew.
if(EXISTS ${OUT} AND EXISTS ${OUT}.args)
  file(READ ${OUT}.args made_with)
  if(made_with STREQUAL ARGS)
    return()
  endif()
endif()
get_filename_component(dir ${OUT} DIRECTORY)
get_filename_component(name ${OUT} NAME)
set(partial ${dir}/partial-${name})
separate_arguments(arg_list UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${FFMPEG} -hide_banner -loglevel error -nostdin -y ${arg_list} ${partial}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${partial})
  message(FATAL_ERROR "ffmpeg failed (${rc}) making ${name}")
endif()
file(RENAME ${partial} ${OUT})
file(WRITE ${OUT}.args "${ARGS}")
