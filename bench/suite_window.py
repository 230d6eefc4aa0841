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

SCREEN = "1920x1080x24"        # the size of a 1080p movie, so all three show it 1:1
XVFB_START_TIMEOUT_SEC = 10.0
LAST_PROBE_BEFORE_STOP_SEC = 0.3   # the last CPU reading, this long before SIGTERM
FFPLAY_DROPS = re.compile(r"fd=\s*(\d+)")


class Xvfb:
    """One X server for the whole comparison; its own CPU time is read from /proc."""

    def __init__(self, cores):
        read_end, write_end = os.pipe()
        preexec = (lambda: os.sched_setaffinity(0, cores)) if cores else None
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN,
                                         "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=preexec)
        os.close(write_end)
        self.display = ":" + self._read_display(read_end)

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
        self.process.terminate()
        self.process.wait(timeout=10)


def _window_env(ctx, xvfb, runtime):
    return ctx.env(DISPLAY=xvfb.display, QT_QPA_PLATFORM="xcb", LIBGL_ALWAYS_SOFTWARE="1",
                   XDG_RUNTIME_DIR=runtime, SDL_AUDIODRIVER="dummy", ZEMBRIX_AUDIO="headless")


def _fresh_player_home(ctx):
    """A store of its own for every run: the player would otherwise resume where the last run stopped."""
    home = ctx.cache / "window-player"
    shutil.rmtree(home, ignore_errors=True)
    for sub in ("config", "data", "cache", "runtime"):
        (home / sub).mkdir(parents=True)
    (home / "runtime").chmod(0o700)
    return home


def _measured(ctx, xvfb, argv, env):
    """One windowed run, with the CPU rates of the program and the X server once it plays."""
    seconds, settle = ctx.mode.window_seconds, ctx.mode.window_settle
    before = xvfb.cpu_seconds()
    run = ctx.runner.run(argv, env=env, stop_after=seconds,
                         probe=lambda pid: (process_cpu_seconds(pid), xvfb.cpu_seconds()),
                         probe_at=(settle, seconds - LAST_PROBE_BEFORE_STOP_SEC))
    run.x_cpu = xvfb.cpu_seconds() - before
    run.rate = run.x_rate = None
    if len(run.probes) == 2:
        (t0, (cpu0, x0)), (t1, (cpu1, x1)) = run.probes
        run.rate, run.x_rate = (cpu1 - cpu0) / (t1 - t0), (x1 - x0) / (t1 - t0)
    return run


def window(ctx):
    movie = playback_movies(20)[0]
    path = ctx.media.path(movie)
    xvfb = Xvfb(ctx.cores)
    try:
        runtime = ctx.cache / "runtime"
        runtime.mkdir(exist_ok=True)
        runtime.chmod(0o700)
        env = _window_env(ctx, xvfb, runtime)

        def player():
            home = _fresh_player_home(ctx)
            player_env = dict(env, XDG_CONFIG_HOME=str(home / "config"), XDG_DATA_HOME=str(home / "data"),
                              XDG_CACHE_HOME=str(home / "cache"), XDG_RUNTIME_DIR=str(home / "runtime"))
            player_env.pop("DBUS_SESSION_BUS_ADDRESS", None)
            return _measured(ctx, xvfb, [ctx.player, path], player_env)

        runs = alternate({
            "zembrix": player,
            "ffplay": lambda: _measured(ctx, xvfb, ["ffplay", "-hide_banner", "-autoexit", path], env),
            "mpv": lambda: _measured(ctx, xvfb, ["mpv", "--no-config", "--really-quiet", "--vo=gpu", "--gpu-sw=yes",
                                                 "--ao=null", f"--script={ctx.mpv_script}", path], env),
        }, ctx.mode.window_rounds)
    finally:
        xvfb.stop()
    return _window_section(ctx, movie, runs)


def _ffplay_dropped(run):
    counts = FFPLAY_DROPS.findall(run.stderr)
    return int(counts[-1]) if counts else None


def _window_section(ctx, movie, runs):
    seconds, settle = ctx.mode.window_seconds, ctx.mode.window_settle
    cpu = {side: median_of(rs, "cpu") for side, rs in runs.items()}
    rate = {side: median_of(rs, "rate") for side, rs in runs.items()}
    x_rate = {side: median_of(rs, "x_rate") for side, rs in runs.items()}
    rss = {side: median_of(rs, "max_rss_mib") for side, rs in runs.items()}
    dropped = {"zembrix": None,
               "ffplay": max((_ffplay_dropped(r) or 0) for r in runs["ffplay"]),
               "mpv": max((mpv_dropped(r) or 0) for r in runs["mpv"])}
    pinned = f"pinned to cores {','.join(map(str, sorted(ctx.cores)))}" if ctx.cores else "not pinned"
    section = Section(
        "2. Real-time playback cost in a window (Xvfb, software OpenGL)",
        f"{movie.label} shown 1:1 on a {SCREEN} Xvfb screen ({pinned}, X server on the same cores): the player "
        f"(`zembrix FILE`, a fresh store each run, headless audio), `ffplay -autoexit FILE` (SDL's dummy audio "
        f"driver) and `mpv --no-config --vo=gpu --gpu-sw=yes --ao=null`, each stopped with SIGTERM {seconds:g} s "
        f"after it was started. CPU seconds of the whole run (wait4), and the cores kept busy while playing: "
        f"CPU seconds per second of the program and of the X server from {settle:g} s after the start to the stop "
        f"(/proc), so that start-up does not count. Medians of {ctx.mode.window_rounds} alternated rounds. "
        f"Ratio = zembrix ÷ ffplay, on the cores busy while playing.",
        ["program", "CPU s, whole run", "cores busy while playing", "X server cores busy", "peak MiB",
         "dropped (most of any run)"],
        rows=[[side, cpu[side], rate[side], x_rate[side], rss[side], dropped[side]] for side in runs])
    section.rows.append(["ratio zembrix ÷ ffplay (goal ≤ 1.0)", ratio(cpu["zembrix"], cpu["ffplay"]),
                         ratio(rate["zembrix"], rate["ffplay"]), ratio(x_rate["zembrix"], x_rate["ffplay"]),
                         ratio(rss["zembrix"], rss["ffplay"]), None])
    section.goals += [
        Goal("2. window: CPU ratio against ffplay (while playing)", ratio(rate["zembrix"], rate["ffplay"]), 1.0,
             False),
        Goal("2. window: zembrix dropped", None, 0, False,
             why_unmeasured="the player's window counts its drops in the inspector only; nothing outside the "
                            "process can read them yet"),
    ]
    section.notes.append("The player's drops are not measured: it shows them in its inspector window only, and "
                         "has no way yet to report them outside the process. CPU is measured alone.")
    section.raw = {side: [dict(vars_of(r), xCpu=r.x_cpu, rate=r.rate, xRate=r.x_rate) for r in rs]
                   for side, rs in runs.items()}
    return section
