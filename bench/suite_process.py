"""Running the measured processes for bench/run.

Each run gives the wall time from spawn to exit, the CPU seconds (user + system)
and the peak resident memory of the process and the threads and children it
waited for, read from wait4() exactly as GNU `time -v` reads them, and, when
asked, the moment a marker line first appeared on its standard output. The
sides of a comparison run alternately (A B A B ...) so that a change in the
machine's load falls on both sides alike; the table shows medians.
"""
import os
import signal
import statistics
import subprocess
import tempfile
import threading
import time
from dataclasses import dataclass, field

KILL_GRACE_SEC = 5.0        # after SIGTERM, how long a process has to finish before SIGKILL
DEFAULT_TIMEOUT_SEC = 300.0  # no single measured process may run longer than this
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


@dataclass
class Run:
    wall: float
    cpu: float
    max_rss_mib: float
    returncode: int
    stdout: str
    stderr: str
    marks: dict = field(default_factory=dict)  # marker -> seconds after spawn
    probes: list = field(default_factory=list)  # (seconds after spawn, what probe(pid) returned)


class RunFailed(RuntimeError):
    pass


class Runner:
    """Spawns measured processes, pinned to `cores` when given."""

    def __init__(self, cores=None, log=None):
        self.cores = set(cores) if cores else None
        self.log = log or (lambda text: None)

    def run(self, argv, env=None, stop_after=None, marks=(), probe=None, probe_at=(), timeout=DEFAULT_TIMEOUT_SEC,
            check=True, on_spawn=None):
        """Runs argv to its end (or SIGTERM after stop_after seconds) and measures it; probe(pid) is
        called at the given seconds after spawn while the process runs, on_spawn(started) right after
        the spawn with its time.monotonic()."""
        self.log(" ".join(str(a) for a in argv))
        cores = self.cores
        preexec = (lambda: os.sched_setaffinity(0, cores)) if cores else None
        with tempfile.TemporaryFile() as err:
            started = time.monotonic()
            process = subprocess.Popen([str(a) for a in argv], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                       stderr=err, env=env, preexec_fn=preexec)
            if on_spawn:
                on_spawn(started)
            reader = _LineReader(process.stdout, started, marks)
            timers = _stop_timers(process.pid, stop_after, timeout)
            probes = []
            timers += _probe_timers(process.pid, started, probe, probe_at, probes)
            _, status, usage = os.wait4(process.pid, 0)
            wall = time.monotonic() - started
            for timer in timers:
                timer.cancel()
            process.returncode = os.waitstatus_to_exitcode(status)
            reader.thread.join()
            err.seek(0)
            stderr = err.read().decode(errors="replace")
        result = Run(wall=wall, cpu=usage.ru_utime + usage.ru_stime, max_rss_mib=usage.ru_maxrss / 1024.0,
                     returncode=process.returncode, stdout=reader.text(), stderr=stderr, marks=reader.marks,
                     probes=sorted(probes, key=lambda p: p[0]))
        # A process stopped by our SIGTERM may answer with any status.
        stopped_by_us = stop_after is not None and wall >= stop_after
        if check and process.returncode != 0 and not stopped_by_us:
            raise RunFailed(f"{argv[0]} exited with {process.returncode}: {stderr.strip()[-400:]}")
        return result


class _LineReader:
    """Collects standard output on its own thread, noting when each marker first shows."""

    def __init__(self, stream, started, markers):
        self.lines = []
        self.marks = {}
        self._stream, self._started, self._markers = stream, started, tuple(markers)
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        for raw in self._stream:
            now = time.monotonic() - self._started
            line = raw.decode(errors="replace")
            for marker in self._markers:
                if marker not in self.marks and line.startswith(marker):
                    self.marks[marker] = now
            self.lines.append(line)
        self._stream.close()

    def text(self):
        return "".join(self.lines)


def _stop_timers(pid, stop_after, timeout):
    def send(sig):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            pass
    timers = []
    if stop_after is not None:
        timers.append(threading.Timer(stop_after, send, (signal.SIGTERM,)))
        timers.append(threading.Timer(stop_after + KILL_GRACE_SEC, send, (signal.SIGKILL,)))
    timers.append(threading.Timer(timeout, send, (signal.SIGKILL,)))
    for timer in timers:
        timer.daemon = True
        timer.start()
    return timers


def _probe_timers(pid, started, probe, times, probes):
    def take():
        try:
            probes.append((time.monotonic() - started, probe(pid)))
        except OSError:   # the process has already ended
            pass
    timers = [threading.Timer(t, take) for t in times] if probe else []
    for timer in timers:
        timer.daemon = True
        timer.start()
    return timers


def process_cpu_seconds(pid):
    """User + system CPU seconds of a running process, all its threads, from /proc."""
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS   # utime, stime


def alternate(sides, rounds, warmup=()):
    """Runs every side once per round in the same order (A B A B ...).

    sides: {name: function returning one measurement}. Returns {name: [measurements]}.
    The sides named in warmup (file cache, shared libraries) run once first, thrown away;
    warmup=True warms every side.
    """
    for name in (sides if warmup is True else warmup):
        sides[name]()
    results = {name: [] for name in sides}
    for _ in range(rounds):
        for name, measure in sides.items():
            results[name].append(measure())
    return results


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def median_of(runs, key):
    """The median of one field over runs (objects or dicts)."""
    return median([r[key] if isinstance(r, dict) else getattr(r, key) for r in runs])
