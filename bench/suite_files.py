"""Caption files against FFmpeg's reader, the library's playlist figures, and the
one-core conversion cases: the parts measured on files and in process."""
import json
import subprocess
import sys
from pathlib import Path

from suite_process import alternate, median_of
from suite_report import Goal, Section, ratio

HERE = Path(__file__).resolve().parent
CAPTION_FILES = ("two_hours_utf8.smi", "two_hours_cp949.smi", "two_hours.srt",
                 "large_120000_syncs.smi", "large_60000_cues.srt")
# The files at the extreme of what users open: each opens within these bounds.
LARGE_CAPTION_FILES = ("large_120000_syncs.smi", "large_60000_cues.srt")
LARGE_OPEN_WALL_MS = 1000
LARGE_OPEN_PEAK_MIB = 150
# FFmpeg reads the code page 949 file only when told its encoding.
FFMPEG_CHARENC = {"two_hours_cp949.smi": ["-sub_charenc", "CP949"]}
IN_PROCESS_CASE = {"two_hours_utf8.smi": "BM_OpenSamiUtf8", "two_hours_cp949.smi": "BM_OpenSamiCp949",
                   "two_hours.srt": "BM_OpenSubRip", "large_120000_syncs.smi": "BM_OpenLargeSami",
                   "large_60000_cues.srt": "BM_OpenLargeSubRip"}


def google_benchmark(ctx, name, extra=()):
    """Runs one Google Benchmark binary of the build; {case name: entry} or None when it was not built."""
    binary = ctx.bench_binary(name)
    if not binary.exists():
        return None
    run = ctx.runner.run([binary, "--benchmark_format=json", f"--benchmark_min_time={ctx.mode.google_min_time}",
                          *extra], env=ctx.env())
    # A case with a fixed iteration count is named "BM_Case/iterations:3".
    return {b["name"].split("/iterations:")[0]: b for b in json.loads(run.stdout)["benchmarks"]}


def ms(entry, key="real_time"):
    """A Google Benchmark time in milliseconds, whatever unit the case reported in."""
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry["time_unit"]]
    return entry[key] * scale


# ---- 5. captions ----

def caption_files(ctx):
    folder = ctx.cache / "captions"
    if not all((folder / name).exists() for name in CAPTION_FILES):
        subprocess.run([sys.executable, HERE / "captions_make_files.py", folder], check=True)
    return folder


def captions(ctx):
    folder = caption_files(ctx)
    rounds = ctx.mode.caption_rounds
    in_process = google_benchmark(ctx, "captions_open_bench") or {}
    section = Section(
        "5. Captions",
        f"`zembrix-cli captions FILE` (find, read, decode, classify, parse, clean and style, print the dump) "
        f"against `ffmpeg -i FILE -f srt -y /dev/null` (with `-sub_charenc CP949` for the code page 949 file), "
        f"on the files of `bench/captions_make_files.py`: a 2-hour SAMI file of 3,000 syncs in the classes KRCC "
        f"and ENCC (UTF-8 and code page 949), a 3,000-cue SubRip file, and the same kinds of text at 120,000 syncs and 60,000 cues. Wall and CPU time of the whole process, "
        f"median of {rounds} alternated runs after one warm-up; the opening alone, in process, from "
        f"`captions_open_bench`. Ratio = zembrix ÷ ffmpeg wall time.",
        ["file", "zembrix ms", "ffmpeg ms", "ratio (goal ≤ 1.0)", "zembrix CPU ms", "ffmpeg CPU ms",
         "zembrix peak MiB", "ffmpeg peak MiB", "opening in process ms"])
    for name in CAPTION_FILES:
        path = folder / name
        ffmpeg = ["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "quiet", *FFMPEG_CHARENC.get(name, []),
                  "-i", path, "-f", "srt", "-y", "/dev/null"]
        runs = alternate({"zembrix": lambda: ctx.runner.run([ctx.cli, "captions", path], env=ctx.env()),
                          "ffmpeg": lambda: ctx.runner.run(ffmpeg)}, rounds, warmup=True)
        wall = [median_of(runs[s], "wall") * 1000 for s in ("zembrix", "ffmpeg")]
        cpu = [median_of(runs[s], "cpu") * 1000 for s in ("zembrix", "ffmpeg")]
        rss = [median_of(runs[s], "max_rss_mib") for s in ("zembrix", "ffmpeg")]
        case = in_process.get(IN_PROCESS_CASE[name])
        section.rows.append([name, *wall, ratio(*wall), *cpu, *rss, ms(case) if case else None])
        section.goals.append(Goal(f"5. captions {name}: ratio", ratio(*wall), 1.0, False))
        if name in LARGE_CAPTION_FILES:
            section.goals.append(Goal(f"5. captions {name}: wall", wall[0], LARGE_OPEN_WALL_MS, False, "ms"))
            section.goals.append(Goal(f"5. captions {name}: peak", rss[0], LARGE_OPEN_PEAK_MIB, False, "MiB"))
        section.raw[name] = {s: [{"wall": r.wall, "cpu": r.cpu, "maxRssMiB": r.max_rss_mib} for r in rs]
                             for s, rs in runs.items()}
    section.notes += _lookup_notes(ctx)
    return section


LOOKUP_SIZES = ("300", "3000", "30000")   # cues in the entry, as the lookup cases are named


def _lookup_notes(ctx):
    cases = google_benchmark(ctx, "caption_lookup_bench")
    if not cases:
        return []
    def figures(case, scale, unit):
        values = [cases.get(f"{case}/{n}") for n in LOOKUP_SIZES]
        return " / ".join(f"{ms(v) * scale:.3g}" if v else "–" for v in values) + f" {unit}"
    return [f"The caption lookup in process (`caption_lookup_bench`, entries of 300 / 3,000 / 30,000 cues): "
            f"{figures('BM_LookupPerTickDuringPlayback', 1e6, 'ns')} per 50 ms tick during playback; the first "
            f"lookup after a seek to the middle: {figures('BM_LookupAfterSeekToTheMiddle', 1e3, 'µs')}."]


# ---- 6. library ----

LIBRARY_CASES = [
    ("BM_BuildFolderPlaylist", "build the 1,000-entry folder playlist with its records"),
    ("BM_RestoreStoredFolderPlaylist", "restore the folder's stored playlist"),
    ("BM_ChangeOfEntryEveryFileOpened", "change of entry, duration cache cold (every file opened by the engine)"),
    ("BM_ChangeOfEntryDurationsRemembered", "change of entry, duration cache warm, store at its bounds"),
    ("BM_ChangeOfEntryDurationsRememberedSmallStore",
     "change of entry, duration cache warm, store of this folder only"),
    ("BM_SaveTotalRecordAtItsBounds", "one save of the total record at its bounds"),
]


def library(ctx):
    cases = google_benchmark(ctx, "playlist_bench")
    section = Section(
        "6. Library",
        "`playlist_bench` (Google Benchmark, in process): a folder of 1,000 episodes with the records store filled "
        "to the bounds pruning keeps it in (5,000 folder records, 8,000 file records), except where a small store "
        "is named. A change of entry saves the records of the entry left and the entry entered and refreshes the "
        "duration text of all 1,000 entries: with a cold cache each duration costs an engine open (a cold cache "
        "opens every file once, which is what the case measures on every change); with a warm cache the "
        "durations are remembered by path, size and modification time. Absolute figures, no reference tool.",
        ["case", "wall ms", "CPU ms"])
    if cases is None:
        section.notes.append("playlist_bench was not built (libbenchmark-dev missing?): no figures.")
        return section
    for name, label in LIBRARY_CASES:
        entry = cases.get(name)
        section.rows.append([label, ms(entry) if entry else None, ms(entry, "cpu_time") if entry else None])
    section.raw = cases
    return section


# ---- inner loops ----

def inner_loops(ctx):
    cases = google_benchmark(ctx, "conversion_bench")
    section = Section(
        "Inner loops: picture conversion on one core (no goal)",
        "`conversion_bench` (Google Benchmark): one picture converted into a bitmap allocated once, on one core. "
        "These explain the decode figures of section 1; no reference tool, no goal.",
        ["case", "wall ms per picture", "CPU ms per picture"])
    if cases is None:
        section.notes.append("conversion_bench was not built: no figures.")
        return section
    for name, entry in cases.items():
        section.rows.append([name, ms(entry), ms(entry, "cpu_time")])
    section.raw = cases
    return section
