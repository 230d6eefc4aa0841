"""The engine against FFmpeg and mpv, headless: decoding, real-time playback cost,
time to the first picture, seeking, and A/V sync."""
import json

from suite_media import SEEK_FILE_SECONDS, decode_movies, first_picture_movies, playback_movies, seek_movie, sync_movies
from suite_process import alternate, median, median_of
from suite_report import Goal, Section, ratio

FFMPEG = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin"]
MPV_HEADLESS = ["mpv", "--no-config", "--really-quiet", "--vo=null", "--ao=null"]
SEEK_FRACTIONS = (0.1, 0.5, 0.9)
SEEK_LANDING_TOLERANCE_SEC = 1.0   # a seek that lands further than this from its target is reported as wrong
SEEK_NOISE_FLOOR_MS = 30.0         # seek times below this are within the run-to-run noise of a loaded machine
MEAN_AV_GOAL_MS = 5.0


def cli_json(run):
    """zembrix-cli's figures: the JSON object on its last line."""
    return json.loads(run.stdout.strip().splitlines()[-1])


def mpv_first_picture(run):
    """Seconds from spawn to the line mpv's script prints at its first playback-restart."""
    return run.marks.get("first-picture")


def mpv_internal_first_picture(run):
    """The same moment on mpv's own clock, which starts when its core does: free of the
    process's loading time, so differences between two runs are less noisy."""
    for line in run.stdout.splitlines():
        if line.startswith("first-picture "):
            return float(line.split()[1])
    return None


def mpv_dropped(run):
    for line in run.stdout.splitlines():
        if line.startswith("dropped "):
            return sum(int(x) for x in line.split()[1:])
    return None


# ---- 1. decode and convert ----

def decode(ctx):
    movies = decode_movies(ctx.mode.decode_seconds_1080p, ctx.mode.decode_seconds_4k)
    threads = str(ctx.threads)
    section = Section(
        "1. Decode and convert",
        f"`zembrix-cli bench-decode FILE --threads {threads}` (read, decode with the engine's settings, convert "
        f"every picture into the bitmap the player draws: packed 4:2:2 for 8-bit, RGBA 16-bit for 10-bit) against "
        f"`ffmpeg -threads {threads} -i FILE -map 0:v -pix_fmt uyvy422 -f null -`. Pictures per second from the "
        f"whole process's wall time (start-up included on both sides), CPU seconds from wait4; "
        f"median of {ctx.mode.rounds} alternated runs. Ratio = zembrix ÷ ffmpeg pictures per second.",
        ["file", "pictures", "zembrix pictures/s", "ffmpeg pictures/s", "ratio (goal ≥ 1.0)",
         "zembrix CPU s", "ffmpeg CPU s", "CPU ratio"])
    for movie in movies:
        path = ctx.media.path(movie)
        runs = alternate({
            "zembrix": lambda: ctx.runner.run([ctx.cli, "bench-decode", path, "--threads", threads], env=ctx.env()),
            "ffmpeg": lambda: ctx.runner.run(FFMPEG + ["-threads", threads, "-i", path, "-map", "0:v",
                                                       "-pix_fmt", "uyvy422", "-f", "null", "-"]),
        }, ctx.mode.rounds)
        pictures = int(cli_json(runs["zembrix"][0])["pictures"])
        ours = pictures / median_of(runs["zembrix"], "wall")
        theirs = pictures / median_of(runs["ffmpeg"], "wall")
        cpu_ours, cpu_theirs = median_of(runs["zembrix"], "cpu"), median_of(runs["ffmpeg"], "cpu")
        section.rows.append([movie.label, pictures, ours, theirs, ratio(ours, theirs), cpu_ours, cpu_theirs,
                             ratio(cpu_ours, cpu_theirs)])
        section.goals.append(Goal(f"1. decode {movie.label}: pictures/s ratio", ratio(ours, theirs), 1.0, True))
        section.raw[movie.label] = {side: [vars_of(r) for r in rs] for side, rs in runs.items()}
    return section


def vars_of(run):
    return {"wall": run.wall, "cpu": run.cpu, "maxRssMiB": run.max_rss_mib}


# ---- 2. real-time playback cost, headless ----

def playback(ctx):
    seconds = ctx.mode.play_seconds
    section = Section(
        "2. Real-time playback cost, headless",
        f"`zembrix-cli play FILE --seconds {seconds:g}` (real engine, headless audio output, off-screen presenter "
        f"at 60 Hz) against `mpv --no-config --vo=null --ao=null --length={seconds:g}`: CPU seconds and peak "
        f"resident memory of the whole process (wait4, as GNU time -v), pictures dropped (zembrix: dropped as "
        f"late; mpv: its output's and its decoder's drop counts); median of {ctx.mode.rounds} alternated runs. "
        f"Ratios = zembrix ÷ mpv.",
        ["file", "zembrix CPU s", "mpv CPU s", "CPU ratio (goal ≤ 1.0)", "zembrix peak MiB", "mpv peak MiB",
         "memory ratio (goal ≤ 1.0)", "zembrix dropped", "mpv dropped", "zembrix A/V mean / max ms"])
    for movie in playback_movies(max(seconds, 20)):
        path = ctx.media.path(movie)
        runs = alternate({
            "zembrix": lambda: ctx.runner.run([ctx.cli, "play", path, "--seconds", f"{seconds:g}"], env=ctx.env()),
            "mpv": lambda: ctx.runner.run(MPV_HEADLESS + [f"--length={seconds:g}", f"--script={ctx.mpv_script}",
                                                          path]),
        }, ctx.mode.rounds)
        figures = [cli_json(r) for r in runs["zembrix"]]
        cpu = [median_of(runs[s], "cpu") for s in ("zembrix", "mpv")]
        rss = [median_of(runs[s], "max_rss_mib") for s in ("zembrix", "mpv")]
        dropped = [max(f["droppedLate"] for f in figures), max(mpv_dropped(r) or 0 for r in runs["mpv"])]
        av = f"{median_of(figures, 'meanAvDistanceMs'):.1f} / {median_of(figures, 'maxAvDistanceMs'):.1f}"
        section.rows.append([movie.label, cpu[0], cpu[1], ratio(*cpu), rss[0], rss[1], ratio(*rss),
                             dropped[0], dropped[1], av])
        section.goals += [Goal(f"2. playback {movie.label}: CPU ratio", ratio(*cpu), 1.0, False),
                          Goal(f"2. playback {movie.label}: memory ratio", ratio(*rss), 1.0, False),
                          Goal(f"2. playback {movie.label}: zembrix dropped (most of any run)", dropped[0], 0, False)]
        section.raw[movie.label] = {"zembrix": figures, "zembrixProcess": [vars_of(r) for r in runs["zembrix"]],
                                    "mpvProcess": [vars_of(r) for r in runs["mpv"]]}
    section.notes.append("Dropped is the most of any run, not the median.")
    return section


# ---- 3. time to first picture ----

def first_picture(ctx):
    movies = first_picture_movies(20)
    sides = {"start-up": lambda: ctx.runner.run([ctx.cli, "--version"], env=ctx.env())}
    for index, movie in enumerate(movies):
        path = ctx.media.path(movie)
        sides[f"zembrix {index}"] = lambda path=path: ctx.runner.run([ctx.cli, "play", path, "--seconds", "0"],
                                                                     env=ctx.env())
        sides[f"mpv {index}"] = lambda path=path: ctx.runner.run(
            MPV_HEADLESS + ["--frames=1", f"--script={ctx.mpv_script}", path], marks=["first-picture"])
    runs = alternate(sides, ctx.mode.short_rounds, warmup=True)
    startup_ms = median_of(runs["start-up"], "wall") * 1000
    section = Section(
        "3. Time to first picture, headless",
        f"zembrix: the process's start-up (wall time of `zembrix-cli --version`, which loads the same binary and "
        f"libraries) plus the engine's own open-to-first-picture figure from `zembrix-cli play FILE --seconds 0`. "
        f"mpv: from spawn to the line a small script prints at mpv's first `playback-restart` with "
        f"`--vo=null --ao=null --frames=1`. One normal file and, of the same size, one without a stored duration, "
        f"a transport stream and one without sound; median of {ctx.mode.short_rounds} alternated runs after one "
        f"warm-up. Ratio = zembrix ÷ mpv; the last column compares each kind with the normal file.",
        ["file", "zembrix start-up ms", "zembrix open → first picture ms", "zembrix total ms", "mpv ms",
         "ratio (goal ≤ 1.0)", "open ÷ normal file's"])
    normal_open_ms = None
    for index, movie in enumerate(movies):
        open_ms = median([cli_json(r)["openToFirstPictureMs"] for r in runs[f"zembrix {index}"]])
        normal_open_ms = normal_open_ms if normal_open_ms is not None else open_ms
        ours = startup_ms + open_ms
        theirs = median([mpv_first_picture(r) for r in runs[f"mpv {index}"]]) * 1000
        section.rows.append([movie.label, startup_ms, open_ms, ours, theirs, ratio(ours, theirs),
                             ratio(open_ms, normal_open_ms)])
        section.goals.append(Goal(f"3. first picture, headless, {movie.label}: ratio", ratio(ours, theirs), 1.0,
                                  False))
    section.notes.append("The player's own window against `mpv --vo=gpu --gpu-sw=yes` is timed from the screen in "
                         "the window section (goal 3 there).")
    section.raw = {"startupMs": [r.wall * 1000 for r in runs["start-up"]],
                   "zembrix": {m.label: [cli_json(r) for r in runs[f"zembrix {i}"]] for i, m in enumerate(movies)},
                   "mpvMs": {m.label: [mpv_first_picture(r) * 1000 for r in runs[f"mpv {i}"]]
                             for i, m in enumerate(movies)}}
    return section


# ---- 4. seek ----

def _seek_sides(ctx, path, targets):
    """zembrix, mpv's precise seek (its default for --start) and mpv's key-frame seek, for every target."""
    sides = {}
    for t in targets:
        sides[f"zembrix {t:g}"] = (lambda t=t: ctx.runner.run(
            [ctx.cli, "play", path, "--seconds", "0", "--seek", f"{t:g}"], env=ctx.env()))
        for kind, hr_seek in (("precise", "yes"), ("key", "no")):
            if t or kind == "precise":
                sides[f"mpv {kind} {t:g}"] = (lambda t=t, hr_seek=hr_seek: ctx.runner.run(
                    MPV_HEADLESS + ["--frames=1", f"--start={t:g}", f"--hr-seek={hr_seek}",
                                    f"--script={ctx.mpv_script}", path]))
    return sides


def mpv_first_position(run):
    """Where mpv's first picture stands, in seconds (its script prints it beside the time)."""
    for line in run.stdout.splitlines():
        fields = line.split()
        if fields[:1] == ["first-picture"] and len(fields) > 2 and fields[2] != "nil":
            return float(fields[2])
    return None


def seek(ctx):
    movie = seek_movie()
    path = ctx.media.path(movie)
    targets = [0.0] + [SEEK_FILE_SECONDS * f for f in SEEK_FRACTIONS]
    runs = alternate(_seek_sides(ctx, path, targets), ctx.mode.short_rounds, warmup=["zembrix 0", "mpv precise 0"])
    ours = {t: median([cli_json(r)["openToFirstPictureMs"] for r in runs[f"zembrix {t:g}"]]) for t in targets}
    landed = {t: median([cli_json(r)["positionSec"] for r in runs[f"zembrix {t:g}"]]) for t in targets}

    def mpv_ms(kind, t):
        return median([mpv_internal_first_picture(r) for r in runs[f"mpv {kind} {t:g}"]]) * 1000
    section = Section(
        "4. Seek to a picture",
        f"A {SEEK_FILE_SECONDS} s file ({movie.label}). zembrix: the engine's open-to-first-picture time of "
        f"`zembrix-cli play FILE --seek T --seconds 0` minus the same with no seek (the seek, `setCurrentTimeSec` "
        f"with one-frame display, runs between open and the first picture); the position the engine reports "
        f"afterwards shows where it landed. mpv: `--start=T --frames=1` time to its first playback-restart on "
        f"mpv's own clock minus the same with no `--start`, once with its precise seek (`--hr-seek=yes`, its "
        f"default for `--start`: decodes from the key frame before T up to T) and once with its key-frame seek "
        f"(`--hr-seek=no`: shows the key frame before T, the same work as the engine's seek). Medians of "
        f"{ctx.mode.short_rounds} alternated runs after one warm-up. The goal's ratio is zembrix ÷ mpv's precise "
        f"seek, where both show the picture at T; none where mpv's precise seek is under "
        f"{SEEK_NOISE_FLOOR_MS:g} ms (a target on a key frame: both within the noise).",
        ["target", "zembrix seek ms", "zembrix landed at s", "mpv precise seek ms", "mpv key-frame seek ms",
         "mpv key frame at s", "ratio to mpv precise (goal ≤ 1.0)", "ratio to mpv key-frame"])
    for t in targets[1:]:
        seek_ours = ours[t] - ours[0.0]
        precise, key = mpv_ms("precise", t) - mpv_ms("precise", 0.0), mpv_ms("key", t) - mpv_ms("precise", 0.0)
        key_at = median([mpv_first_position(r) for r in runs[f"mpv key {t:g}"]])
        value, why = _seek_ratio(seek_ours, precise, landed[t], t)
        section.rows.append([f"{t:g} s ({t / SEEK_FILE_SECONDS:.0%})", seek_ours, landed[t], precise, key, key_at,
                             value if value is not None else why.split(":")[0],
                             ratio(max(seek_ours, 0.0), key) if key >= SEEK_NOISE_FLOOR_MS else "within noise"])
        section.goals.append(_seek_goal(t, value, why, seek_ours, precise, key))
    if any(abs(landed[t] - t) > SEEK_LANDING_TOLERANCE_SEC for t in targets[1:]):
        section.notes.append("A seek that lands more than 1 s from its target shows no ratio to the precise seek: "
                             "the engine showed another picture than the one asked for.")
    section.raw = {"zembrix": {f"{t:g}": [cli_json(r) for r in runs[f"zembrix {t:g}"]] for t in targets},
                   "mpvInternalMs": {name: [mpv_internal_first_picture(r) * 1000 for r in rs]
                                     for name, rs in runs.items() if name.startswith("mpv")}}
    return section


def _seek_goal(t, value, why, seek_ours, precise, key):
    goal = Goal(f"4. seek to {t / SEEK_FILE_SECONDS:.0%}: ratio", value, 1.0, False, why_unmeasured=why)
    if why.startswith("within noise") and seek_ours < SEEK_NOISE_FLOOR_MS:
        goal.verdict_text = (f"met within noise: both seeks under {SEEK_NOISE_FLOOR_MS:g} ms "
                             f"(zembrix {seek_ours:.0f} ms, mpv {precise:.0f} ms)")
    elif why.startswith("wrong picture"):
        goal.verdict_text = (f"missed: {why} (zembrix {seek_ours:.0f} ms; mpv {precise:.0f} ms to the picture "
                             f"asked for, {key:.0f} ms to its key frame)")
    return goal


def _seek_ratio(ours_ms, theirs_ms, landed_sec, target_sec):
    """The seek's ratio, or None and the reason there is none."""
    if abs(landed_sec - target_sec) > SEEK_LANDING_TOLERANCE_SEC:
        return None, f"wrong picture: the seek landed at {landed_sec:.2f} s, not {target_sec:g} s"
    if theirs_ms < SEEK_NOISE_FLOOR_MS:
        return None, f"within noise: mpv's seek took {theirs_ms:.0f} ms, under {SEEK_NOISE_FLOOR_MS:g} ms"
    return ratio(max(ours_ms, 0.0), theirs_ms), ""


# ---- 7. A/V sync ----

def av_sync(ctx):
    seconds = ctx.mode.sync_seconds
    section = Section(
        "7. A/V sync",
        f"`zembrix-cli play FILE --seconds {seconds:g}`, one run per file: the engine's mean and largest "
        f"|picture time − clock| at presentation, pictures dropped as late, audio callbacks that found no samples "
        f"while audio was due. The off-screen presenter asks for a picture 60 times a second.",
        ["file", "presented", "dropped", "mean ms (goal < 5)", "max ms", "goal for max ms (half a picture)",
         "silent callbacks"])
    for movie in sync_movies(max(seconds, 60)):
        path = ctx.media.path(movie)
        figures = cli_json(ctx.runner.run([ctx.cli, "play", path, "--seconds", f"{seconds:g}"], env=ctx.env()))
        half_picture_ms = 500.0 / movie.rate
        section.rows.append([movie.label, int(figures["presented"]), int(figures["droppedLate"]),
                             figures["meanAvDistanceMs"], figures["maxAvDistanceMs"], half_picture_ms,
                             int(figures["silentCallbacksWhileAudioDue"])])
        section.goals += [
            Goal(f"7. A/V {movie.label}: mean", figures["meanAvDistanceMs"], MEAN_AV_GOAL_MS, False, " ms"),
            Goal(f"7. A/V {movie.label}: max", figures["maxAvDistanceMs"], half_picture_ms, False, " ms"),
            Goal(f"7. A/V {movie.label}: dropped", int(figures["droppedLate"]), 0, False)]
        section.raw[movie.label] = figures
    return section
