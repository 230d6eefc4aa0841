"""The player in its window under Xvfb (software OpenGL), against ffplay and
mpv's OpenGL output on the same screen, all on the same cores."""
import os
import re
import shutil
import subprocess
import time

from suite_engine import mpv_dropped, vars_of
from suite_media import playback_movies
from suite_process import alternate, median_of, process_cpu_seconds
from suite_report import Goal, Section, ratio
from suite_screen import Framebuffer, ScreenWatcher

SCREEN = "1920x1080x24"        # the size of a 1080p movie, so all three show it 1:1
XVFB_START_TIMEOUT_SEC = 10.0
LAST_PROBE_BEFORE_STOP_SEC = 0.3   # the last CPU reading, this long before SIGTERM
# Pictures are counted from this long after a player's first picture (its start-up
# is over) to the last CPU reading.
COUNT_AFTER_FIRST_PICTURE_SEC = 1.0
FFPLAY_DROPS = re.compile(r"fd=\s*(\d+)")


class Xvfb:
    """One X server for the whole comparison; its own CPU time is read from /proc."""

    def __init__(self, cores, screen_folder):
        read_end, write_end = os.pipe()
        preexec = (lambda: os.sched_setaffinity(0, cores)) if cores else None
        screen_folder.mkdir(parents=True, exist_ok=True)
        # -br: a black root, so that a player's first picture is the first non-black corner.
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN,
                                         "-fbdir", str(screen_folder), "-br", "-nolisten", "tcp", "-noreset"],
                                        pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, preexec_fn=preexec)
        os.close(write_end)
        self.display = ":" + self._read_display(read_end)
        self.framebuffer = Framebuffer(screen_folder)

    @staticmethod
    def _read_display(fd):
        deadline = time.monotonic() + XVFB_START_TIMEOUT_SEC
        text = b""
        with os.fdopen(fd, "rb") as pipe:
            while not text.endswith(b"\n") and time.monotonic() < deadline:
                chunk = pipe.read(1)
                if not chunk:
                    break
                text += chunk
        if not text.strip():
            raise RuntimeError("Xvfb did not start")
        return text.decode().strip()

    def cpu_seconds(self):
        return process_cpu_seconds(self.process.pid)

    def stop(self):
        self.framebuffer.close()
        self.process.terminate()
        self.process.wait(timeout=10)


def _window_env(ctx, xvfb, runtime):
    return ctx.env(DISPLAY=xvfb.display, QT_QPA_PLATFORM="xcb", LIBGL_ALWAYS_SOFTWARE="1",
                   XDG_RUNTIME_DIR=runtime, SDL_AUDIODRIVER="dummy", ZEMBRIX_AUDIO="headless")


def _fresh_player_home(ctx):
    """A store of its own for every run: the player would otherwise resume where the last run stopped.
    Its cache folder stays from run to run (GStreamer's plugin registry, Mesa's and Qt's shader
    caches), as ffplay's and mpv's do: a cold one would put seconds of start-up on the player alone."""
    home = ctx.cache / "window-player"
    shutil.rmtree(home, ignore_errors=True)
    for sub in ("config", "data", "runtime"):
        (home / sub).mkdir(parents=True)
    (home / "runtime").chmod(0o700)
    (ctx.cache / "window-player-cache").mkdir(exist_ok=True)
    return home


def _measured(ctx, xvfb, argv, env, movie_rate):
    """One windowed run, with the CPU rates of the program and the X server once it plays, and
    what it put on the screen."""
    seconds, settle = ctx.mode.window_seconds, ctx.mode.window_settle
    before = xvfb.cpu_seconds()
    watcher = ScreenWatcher(xvfb.framebuffer, ctx.cores)
    try:
        run = ctx.runner.run(argv, env=env, stop_after=seconds,
                             probe=lambda pid: (process_cpu_seconds(pid), xvfb.cpu_seconds()),
                             probe_at=(settle, seconds - LAST_PROBE_BEFORE_STOP_SEC), on_spawn=watcher.start)
    finally:
        screen = watcher.stop()
    run.x_cpu = xvfb.cpu_seconds() - before
    _count_pictures(run, screen, seconds - LAST_PROBE_BEFORE_STOP_SEC, movie_rate)
    run.rate = run.x_rate = None
    if len(run.probes) == 2:
        (t0, (cpu0, x0)), (t1, (cpu1, x1)) = run.probes
        run.rate, run.x_rate = (cpu1 - cpu0) / (t1 - t0), (x1 - x0) / (t1 - t0)
    return run


def _count_pictures(run, screen, until, movie_rate):
    """The pictures the screen showed while the player played, against those the movie has."""
    run.first_picture_ms = screen.first_picture * 1000 if screen.first_picture is not None else None
    run.shown_per_sec = run.missing = None
    if screen.first_picture is None:
        return
    begin = screen.first_picture + COUNT_AFTER_FIRST_PICTURE_SEC
    if begin >= until:
        return
    shown = screen.pictures_between(begin, until)
    run.shown_per_sec = shown / (until - begin)
    # One picture either way is where the counting window cuts the movie.
    run.missing = max(0, round(movie_rate * (until - begin)) - shown - 1)


def window(ctx):
    movie = playback_movies(20)[0]
    path = ctx.media.path(movie)
    xvfb = Xvfb(ctx.cores, ctx.cache / "screen")
    try:
        runtime = ctx.cache / "runtime"
        runtime.mkdir(exist_ok=True)
        runtime.chmod(0o700)
        env = _window_env(ctx, xvfb, runtime)

        def player():
            home = _fresh_player_home(ctx)
            player_env = dict(env, XDG_CONFIG_HOME=str(home / "config"), XDG_DATA_HOME=str(home / "data"),
                              XDG_CACHE_HOME=str(ctx.cache / "window-player-cache"),
                              XDG_RUNTIME_DIR=str(home / "runtime"))
            player_env.pop("DBUS_SESSION_BUS_ADDRESS", None)
            return _measured(ctx, xvfb, [ctx.player, path], player_env, movie.rate)

        runs = alternate({
            "zembrix": player,
            "ffplay": lambda: _measured(ctx, xvfb, ["ffplay", "-hide_banner", "-autoexit", path], env,
                                        movie.rate),
            "mpv": lambda: _measured(ctx, xvfb, ["mpv", "--no-config", "--really-quiet", "--vo=gpu", "--gpu-sw=yes",
                                                 "--ao=null", f"--script={ctx.mpv_script}", path], env,
                                     movie.rate),
        }, ctx.mode.window_rounds)
    finally:
        xvfb.stop()
    return _window_section(ctx, movie, runs)


def _ffplay_dropped(run):
    counts = FFPLAY_DROPS.findall(run.stderr)
    return int(counts[-1]) if counts else None


def _most(values):
    values = [v for v in values if v is not None]
    return max(values) if values else None


def _window_section(ctx, movie, runs):
    seconds, settle = ctx.mode.window_seconds, ctx.mode.window_settle
    figures = {key: {side: median_of(rs, key) for side, rs in runs.items()}
               for key in ("cpu", "rate", "x_rate", "max_rss_mib", "first_picture_ms", "shown_per_sec")}
    missing = {side: _most(r.missing for r in rs) for side, rs in runs.items()}
    own_drops = {"zembrix": None, "ffplay": _most(_ffplay_dropped(r) for r in runs["ffplay"]),
                 "mpv": _most(mpv_dropped(r) for r in runs["mpv"])}
    columns = ("cpu", "rate", "x_rate", "max_rss_mib", "first_picture_ms", "shown_per_sec")
    pinned = f"pinned to cores {','.join(map(str, sorted(ctx.cores)))}" if ctx.cores else "not pinned"
    section = Section(
        "2. Real-time playback cost in a window (Xvfb, software OpenGL)",
        f"{movie.label} shown 1:1 on a {SCREEN} Xvfb screen ({pinned}, X server on the same cores): the player "
        f"(`zembrix FILE`, a fresh store each run, headless audio), `ffplay -autoexit FILE` (SDL's dummy audio "
        f"driver) and `mpv --no-config --vo=gpu --gpu-sw=yes --ao=null`, each stopped with SIGTERM {seconds:g} s "
        f"after it was started. CPU seconds of the whole run (wait4), and the cores kept busy while playing: "
        f"CPU seconds per second of the program and of the X server from {settle:g} s after the start to the stop "
        f"(/proc). What reached the screen is read from the X server's framebuffer (`Xvfb -fbdir`) every "
        f"4 ms, the same way for all three: the first picture is the first moment the movie's time text in the "
        f"top-left corner is on the screen, and every change of that text is one picture shown, counted from "
        f"{COUNT_AFTER_FIRST_PICTURE_SEC:g} s after the first picture to the stop; missing = the movie's "
        f"{movie.rate} pictures per second over that time minus those shown (one spared for the edges). "
        f"Medians of {ctx.mode.window_rounds} alternated rounds; missing and the players' own drop counts are "
        f"the most of any run. Ratio = zembrix ÷ ffplay.",
        ["program", "CPU s, whole run", "cores busy while playing", "X server cores busy", "peak MiB",
         "first picture on screen ms", f"pictures shown per second (movie: {movie.rate})",
         "pictures missing on screen", "its own drop count"],
        rows=[[side] + [figures[c][side] for c in columns] + [missing[side], own_drops[side]] for side in runs])
    section.rows.append(["ratio zembrix ÷ ffplay (goal ≤ 1.0)"]
                        + [ratio(figures[c]["zembrix"], figures[c]["ffplay"]) for c in columns] + [None, None])
    section.goals += [
        Goal("2. window: CPU ratio against ffplay (while playing)",
             ratio(figures["rate"]["zembrix"], figures["rate"]["ffplay"]), 1.0, False),
        Goal("2. window: zembrix pictures missing on screen (most of any run)", missing["zembrix"], 0, False,
             why_unmeasured="the player showed no picture the watcher could count"),
        Goal("3. first picture in a window: ratio against mpv --vo=gpu",
             ratio(figures["first_picture_ms"]["zembrix"], figures["first_picture_ms"]["mpv"]), 1.0, False,
             why_unmeasured="no first picture seen on the screen"),
    ]
    section.notes.append("The player's own drop count is in its inspector only; the screen's count stands for it, "
                         "and for the other two beside their own counts.")
    section.raw = {side: [dict(vars_of(r), xCpu=r.x_cpu, rate=r.rate, xRate=r.x_rate,
                               firstPictureMs=r.first_picture_ms, shownPerSec=r.shown_per_sec, missing=r.missing)
                          for r in rs] for side, rs in runs.items()}
    return section
