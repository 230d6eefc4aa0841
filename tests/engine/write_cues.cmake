# Writes a one-cue SubRip file (FFmpeg makes no captions of its own).
if(NOT EXISTS ${OUT})
  file(WRITE ${OUT} "1\n00:00:00,000 --> 00:00:01,000\nhello\n")
endif()
