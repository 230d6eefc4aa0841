#!/usr/bin/env python3
"""Writes the caption benchmark files into a folder:

  two_hours_utf8.smi   2 hours, 3,000 syncs, classes KRCC and ENCC, UTF-8
  two_hours_cp949.smi  the same text in code page 949
  two_hours.srt        3,000 cues over 2 hours, UTF-8
  large_120000_syncs.smi  the SAMI file's kind of text, 120,000 syncs over 40 hours
  large_60000_cues.srt    the SubRip file's kind of text, 60,000 cues over 40 hours

The large files are the extreme of what a user opens (a whole season in one
file); opening each must stay under a second and 150 MiB.

The captions look like real ones: two lines, a colour now and then, italics,
break tags, blank syncs that end each caption. The text is made from a fixed
seed so every run measures the same files.
"""
import random
import sys
from pathlib import Path

SYNC_COUNT = 3000          # SAMI syncs in the file (both classes together)
CUE_COUNT = 3000           # SubRip cues
DURATION_MS = 2 * 3600 * 1000
LARGE_SYNC_COUNT = 120000
LARGE_CUE_COUNT = 60000
LARGE_DURATION_MS = 40 * 3600 * 1000

KOREAN_WORDS = ("안녕하세요 그래서 우리는 지금 어디로 가는 거예요 정말 모르겠어요 "
                "내일 다시 만나요 괜찮아 걱정하지 마 빨리 와 여기야 조심해").split()
ENGLISH_WORDS = ("hello so where are we going now I really do not know see you "
                 "tomorrow it is fine do not worry come quickly over here careful").split()


def sentence(rng, words, count):
    return " ".join(rng.choice(words) for _ in range(count))


def styled(rng, text):
    roll = rng.random()
    if roll < 0.15:
        return f'<font color="#{rng.randrange(0x1000000):06X}">{text}</font>'
    if roll < 0.25:
        return f"<i>{text}</i>"
    return text


def caption(rng, words):
    first = styled(rng, sentence(rng, words, rng.randint(3, 6)))
    second = sentence(rng, words, rng.randint(2, 5))
    return f"{first}<br>{second}"


def sami(rng, sync_count=SYNC_COUNT, duration_ms=DURATION_MS):
    lines = ["<SAMI>", "<HEAD>", "<TITLE>Benchmark</TITLE>", '<STYLE TYPE="text/css">', "<!--",
             "P { margin-left:8pt; margin-right:8pt; text-align:center; font-size:20pt; color:white; }",
             ".KRCC { Name:Korean; lang:ko-KR; SAMIType:CC; }",
             ".ENCC { Name:English; lang:en-US; SAMIType:CC; }", "-->", "</STYLE>", "</HEAD>", "<BODY>"]
    moments = sync_count // 2          # each moment has a KRCC and an ENCC sync
    step = duration_ms // moments
    for i in range(moments):
        start = i * step + 1000
        if i % 2 == 0:
            lines.append(f"<SYNC Start={start}><P Class=KRCC>")
            lines.append(caption(rng, KOREAN_WORDS))
            lines.append(f"<SYNC Start={start}><P Class=ENCC>")
            lines.append(caption(rng, ENGLISH_WORDS))
        else:
            lines.append(f"<SYNC Start={start}><P Class=KRCC>&nbsp;")
            lines.append(f"<SYNC Start={start}><P Class=ENCC>&nbsp;")
    lines += ["</BODY>", "</SAMI>", ""]
    return "\r\n".join(lines)


def timestamp(ms):
    return f"{ms // 3600000:02d}:{ms // 60000 % 60:02d}:{ms // 1000 % 60:02d},{ms % 1000:03d}"


def subrip(rng, cue_count=CUE_COUNT, duration_ms=DURATION_MS):
    step = duration_ms // cue_count
    blocks = []
    for i in range(cue_count):
        start = i * step + 500
        end = start + step * 3 // 4
        text = caption(rng, ENGLISH_WORDS).replace("<br>", "\n")
        blocks.append(f"{i + 1}\n{timestamp(start)} --> {timestamp(end)}\n{text}\n")
    return "\n".join(blocks)


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    folder.mkdir(parents=True, exist_ok=True)
    text = sami(random.Random(5))
    (folder / "two_hours_utf8.smi").write_bytes(text.encode("utf-8"))
    (folder / "two_hours_cp949.smi").write_bytes(text.encode("cp949"))
    (folder / "two_hours.srt").write_bytes(subrip(random.Random(7)).encode("utf-8"))
    large_sami = sami(random.Random(11), LARGE_SYNC_COUNT, LARGE_DURATION_MS)
    (folder / "large_120000_syncs.smi").write_bytes(large_sami.encode("utf-8"))
    large_subrip = subrip(random.Random(13), LARGE_CUE_COUNT, LARGE_DURATION_MS)
    (folder / "large_60000_cues.srt").write_bytes(large_subrip.encode("utf-8"))


if __name__ == "__main__":
    main()
