"""What every comparison of bench/run shares: the mode's run lengths, the build,
the cache, the runner, and the description of the machine the figures came from."""
import os
import platform
import subprocess
from dataclasses import dataclass
from pathlib import Path


@dataclass(frozen=True)
class Mode:
    name: str
    rounds: int               # alternated rounds of the comparisons that take seconds
    short_rounds: int         # alternated rounds of the sub-second comparisons
    caption_rounds: int       # alternated rounds of each caption file (the shortest runs of all)
    decode_seconds_1080p: float
    decode_seconds_4k: float
    play_seconds: float       # headless playback
    window_seconds: float     # playback in a window, from spawn to SIGTERM
    window_settle: float      # seconds after spawn from which a windowed player counts as playing
    window_rounds: int
    sync_seconds: float
    google_min_time: float    # Google Benchmark's --benchmark_min_time
    inner_loops: bool         # also run the one-core conversion cases


QUICK = Mode("quick", rounds=2, short_rounds=3, caption_rounds=4, decode_seconds_1080p=1.5, decode_seconds_4k=1,
             play_seconds=3, window_seconds=8, window_settle=4.5, window_rounds=1, sync_seconds=5,
             google_min_time=0.05, inner_loops=False)
FULL = Mode("full", rounds=3, short_rounds=5, caption_rounds=14, decode_seconds_1080p=6, decode_seconds_4k=2,
            play_seconds=20, window_seconds=20, window_settle=6, window_rounds=2, sync_seconds=60,
            google_min_time=0.3, inner_loops=True)

MPV_SCRIPT = """\
-- Written by bench/run. Prints the moment of mpv's first playback-restart (its
-- first picture is ready) with that picture's position, and, at the end, the
-- pictures dropped by the output and by the decoder.
local vo_dropped, decoder_dropped, restarted = 0, 0, false
mp.observe_property("frame-drop-count", "number", function(_, v) if v then vo_dropped = v end end)
mp.observe_property("decoder-frame-drop-count", "number", function(_, v) if v then decoder_dropped = v end end)
mp.register_event("playback-restart", function()
  if restarted then return end
  restarted = true
  local position = tostring(mp.get_property_number("time-pos"))
  io.stdout:write(string.format("first-picture %.6f %s\\n", mp.get_time(), position))
  io.stdout:flush()
end)
mp.register_event("shutdown", function()
  io.stdout:write(string.format("dropped %d %d\\n", vo_dropped, decoder_dropped))
  io.stdout:flush()
end)
"""


@dataclass
class Context:
    mode: Mode
    runner: object
    media: object
    cache: Path
    build: Path
    threads: int              # decoder threads given to both sides of the decode comparison
    cores: object             # the cores the measured processes are pinned to, or None
    log: object

    @property
    def cli(self):
        return self.build / "tools" / "zembrix-cli"

    @property
    def player(self):
        return self.build / "app" / "zembrix"

    def bench_binary(self, name):
        return self.build / "bench" / name

    @property
    def mpv_script(self):
        path = self.cache / "first_picture_and_drops.lua"
        if not path.exists() or path.read_text() != MPV_SCRIPT:
            path.write_text(MPV_SCRIPT)
        return path

    def env(self, **extra):
        """The environment of measured processes: the player's store kept in the cache."""
        env = dict(os.environ)
        env["XDG_CONFIG_HOME"] = str(self.cache / "config")
        env.update({k: str(v) for k, v in extra.items()})
        return env


def _first_line(argv):
    try:
        return subprocess.run(argv, capture_output=True, text=True, check=False).stdout.splitlines()[0].strip()
    except (OSError, IndexError):
        return "not installed"


def _cpu_model():
    for line in Path("/proc/cpuinfo").read_text().splitlines():
        if line.startswith("model name"):
            return line.split(":", 1)[1].strip()
    return platform.processor() or "unknown CPU"


def _memory_gib():
    for line in Path("/proc/meminfo").read_text().splitlines():
        if line.startswith("MemTotal:"):
            return int(line.split()[1]) / 1024 / 1024
    return 0.0


def _os_name():
    for line in Path("/etc/os-release").read_text().splitlines():
        if line.startswith("PRETTY_NAME="):
            return line.split("=", 1)[1].strip('"')
    return platform.platform()


def _build_type(build):
    cache = build / "CMakeCache.txt"
    if cache.exists():
        for line in cache.read_text().splitlines():
            if line.startswith("CMAKE_BUILD_TYPE:"):
                return line.split("=", 1)[1] or "RelWithDebInfo (the project's default)"
    return "unknown"


def _commit(repo):
    return _first_line(["git", "-C", str(repo), "log", "-1", "--format=%h %cs"])


def machine_description(ctx, repo):
    cores = ctx.cores
    core_text = (f"{len(cores)} of {os.cpu_count()} logical cores (pinned to {','.join(map(str, sorted(cores)))})"
                 if cores else f"{len(os.sched_getaffinity(0))} of {os.cpu_count()} logical cores")
    load = ", ".join(f"{x:.1f}" for x in os.getloadavg())
    return [
        f"CPU: {_cpu_model()}, {core_text}; {_memory_gib():.0f} GiB memory; {_os_name()}, Linux {platform.release()}",
        f"Load average when the run started (1, 5, 15 min): {load}",
        f"{_first_line(['ffmpeg', '-version'])}; {_first_line(['mpv', '--no-config', '--version'])}",
        f"zembrix {_commit(repo)}, {_build_type(ctx.build)} build in {ctx.build}; "
        f"{ctx.threads} decoder threads on both sides of the decode comparison",
    ]
