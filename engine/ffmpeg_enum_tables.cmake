# Writes codec_id_names.inc and pixel_format_names.inc from the installed FFmpeg
# headers: one { ENUMERATOR, "TEXT" } row per enumerator, TEXT being the name as
# the header spells it without its prefix. The rows use the enumerators
# themselves, so their values are the installed library's; preprocessor
# conditions around enumerators are carried over. Dummy markers
# (AV_CODEC_ID_FIRST_*, AV_PIX_FMT_NB) and aliases are left out, so the first
# spelling of each value wins.
function(_zembrix_enum_rows header prefix enum_start skip_regex out_file)
  file(READ ${header} text)
  string(FIND "${text}" "${enum_start}" start)
  if(start LESS 0)
    message(FATAL_ERROR "no ${enum_start} in ${header}")
  endif()
  string(SUBSTRING "${text}" ${start} -1 text)
  string(FIND "${text}" "};" stop)
  string(SUBSTRING "${text}" 0 ${stop} text)
  string(REPLACE ";" "," text "${text}")
  string(REGEX REPLACE "\n" ";" lines "${text}")
  set(rows "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*(if|ifdef|ifndef|else|elif|endif)")
      string(APPEND rows "${line}\n")
    elseif(line MATCHES "^[ \t]*(${prefix}([A-Za-z0-9_]+))[ \t]*(=[ \t]*([^,/]*))?,?")
      set(symbol ${CMAKE_MATCH_1})
      set(name ${CMAKE_MATCH_2})
      set(value "${CMAKE_MATCH_4}")
      if(NOT symbol MATCHES "${skip_regex}" AND NOT value MATCHES "^[ \t]*${prefix}")
        string(APPEND rows "    {${symbol}, \"${name}\"},\n")
      endif()
    endif()
  endforeach()
  file(WRITE ${out_file}.tmp "// Generated from ${header}\n${rows}")
  file(COPY_FILE ${out_file}.tmp ${out_file} ONLY_IF_DIFFERENT)
  file(REMOVE ${out_file}.tmp)
endfunction()

function(zembrix_generate_ffmpeg_enum_tables out_dir)
  find_path(ZEMBRIX_CODEC_ID_HEADER_DIR libavcodec/codec_id.h HINTS ${FFMPEG_INCLUDE_DIRS} REQUIRED)
  find_path(ZEMBRIX_PIXFMT_HEADER_DIR libavutil/pixfmt.h HINTS ${FFMPEG_INCLUDE_DIRS} REQUIRED)
  set(codec_header ${ZEMBRIX_CODEC_ID_HEADER_DIR}/libavcodec/codec_id.h)
  set(pixfmt_header ${ZEMBRIX_PIXFMT_HEADER_DIR}/libavutil/pixfmt.h)
  file(MAKE_DIRECTORY ${out_dir})
  _zembrix_enum_rows(${codec_header} "AV_CODEC_ID_" "enum AVCodecID {"
                     "^AV_CODEC_ID_FIRST_" ${out_dir}/codec_id_names.inc)
  _zembrix_enum_rows(${pixfmt_header} "AV_PIX_FMT_" "enum AVPixelFormat {"
                     "^AV_PIX_FMT_NB$" ${out_dir}/pixel_format_names.inc)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${codec_header} ${pixfmt_header})
endfunction()
