# Puts the controller soak's playlist together in OUT: three episodes of a
# series (generated media from MEDIA_DIR) with their captions beside them: a
# SubRip file for the first, a two-language SAMI file for the second, both
# for the third (FFmpeg writes no SAMI; these are written here).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(COPY_FILE ${MEDIA_DIR}/rel_soak_episode_1.mp4 ${OUT}/Show.S01E01.mp4)
file(COPY_FILE ${MEDIA_DIR}/rel_soak_episode_2.mkv ${OUT}/Show.S01E02.mkv)
file(COPY_FILE ${MEDIA_DIR}/rel_soak_episode_3.mp4 ${OUT}/Show.S01E03.mp4)
set(srt "1\n00:00:00,500 --> 00:00:02,000\nFirst line\n\n2\n00:00:02,500 --> 00:00:04,000\n<i>Second</i> line\n")
set(smi "<SAMI>\n<HEAD><STYLE TYPE=\"text/css\"><!--\n.ENCC {Name:English; lang:en-US;}\n.KRCC {Name:Korean; lang:ko-KR;}\n--></STYLE></HEAD>\n<BODY>\n<SYNC Start=500><P Class=ENCC>Hello <font color=\"#ffcc00\">there</font>\n<SYNC Start=500><P Class=KRCC>Annyeong\n<SYNC Start=2000><P Class=ENCC>&nbsp;\n<SYNC Start=2000><P Class=KRCC>&nbsp;\n</BODY>\n</SAMI>\n")
file(WRITE ${OUT}/Show.S01E01.srt "${srt}")
file(WRITE ${OUT}/Show.S01E02.smi "${smi}")
file(WRITE ${OUT}/Show.S01E03.srt "${srt}")
file(WRITE ${OUT}/Show.S01E03.smi "${smi}")
