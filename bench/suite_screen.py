"""Watching what a windowed player shows, from outside it, through the X server's
framebuffer (Xvfb -fbdir keeps the screen in a memory-mapped XWD file).

The benchmark movies are testsrc2 pictures, which print their own time in the
top-left corner over the red of the first colour bar, so that corner changes
with every picture. A player shown 1:1 at the screen's origin puts that corner
at the screen's top-left; counting the corner's changes counts the pictures the
player put on the screen, and its first picture is the first moment the corner
shows that red (not Xvfb's black root, nor a window's grey background before
its first picture). The same watcher serves every player alike, so the figures
compare like with like.
"""
import mmap
import os
import struct
import threading
import time
from dataclasses import dataclass, field

SCREEN_FILE = "Xvfb_screen0"
XWD_HEADER_FIELDS = 25                 # CARD32 fields of the XWD file header
XWD_COLOR_BYTES = 12                   # one colormap entry after the header
CORNER_ROWS, CORNER_COLUMNS = 40, 128  # testsrc2's time text sits inside this corner at 1080p
POLL_SEC = 0.004                       # a tenth of a 25 fps picture: no picture goes unseen
BAR_RED_MIN, BAR_OTHER_MAX = 200, 64    # testsrc2's red bar: red above the one, blue below the other


@dataclass
class ScreenFigures:
    first_picture: float = None   # seconds after spawn
    changes: list = field(default_factory=list)   # seconds after spawn of each new picture seen

    def pictures_between(self, begin, end):
        return sum(1 for t in self.changes if begin <= t < end)


class Framebuffer:
    """The screen's pixels as Xvfb keeps them, read without asking the server."""

    def __init__(self, folder):
        self._file = open(os.path.join(folder, SCREEN_FILE), "rb")
        self._map = mmap.mmap(self._file.fileno(), 0, access=mmap.ACCESS_READ)
        header = struct.unpack(f">{XWD_HEADER_FIELDS}I", self._map[:XWD_HEADER_FIELDS * 4])
        header_size, bits_per_pixel, self._bytes_per_line, colors = header[0], header[11], header[12], header[19]
        self._pixel_bytes = bits_per_pixel // 8
        lsb_first = header[7] == 0
        self.red, self.blue = (self._channel_byte(mask, lsb_first) for mask in (header[14], header[16]))
        self._image = header_size + colors * XWD_COLOR_BYTES

    def corner(self):
        width = CORNER_COLUMNS * self._pixel_bytes
        rows = (self._image + r * self._bytes_per_line for r in range(CORNER_ROWS))
        return b"".join(self._map[start:start + width] for start in rows)

    def _channel_byte(self, mask, lsb_first):
        index = ((mask & -mask).bit_length() - 1) // 8
        return index if lsb_first else self._pixel_bytes - 1 - index

    def shows_bar_red(self, sample):
        reds, blues = sample[self.red::self._pixel_bytes], sample[self.blue::self._pixel_bytes]
        return any(r > BAR_RED_MIN and b < BAR_OTHER_MAX for r, b in zip(reds, blues))

    def close(self):
        self._map.close()
        self._file.close()


class ScreenWatcher:
    """Polls the corner on a thread of its own from start() until stop()."""

    def __init__(self, framebuffer, avoid_cores=None):
        self._framebuffer = framebuffer
        self._avoid = set(avoid_cores or ())
        self._quit = threading.Event()
        self._thread = None
        self._started = None
        self.figures = ScreenFigures()

    def start(self, started):
        """started: the time.monotonic() of the spawn the figures count from."""
        self._started = started
        self._thread = threading.Thread(target=self._watch, daemon=True)
        self._thread.start()

    def stop(self):
        self._quit.set()
        if self._thread:
            self._thread.join()
        return self.figures

    def _watch(self):
        spare = set(os.sched_getaffinity(0)) - self._avoid
        if spare:   # keep the polling off the cores being measured
            os.sched_setaffinity(0, spare)
        shown, previous = None, None
        while not self._quit.wait(POLL_SEC):
            now = time.monotonic() - self._started
            sample = self._framebuffer.corner()
            # A picture counts once it has stood for two polls: a sample taken
            # while the server was writing the corner is not a picture.
            if sample == previous and sample != shown:
                shown = sample
                if self._framebuffer.shows_bar_red(sample):
                    if self.figures.first_picture is None:
                        self.figures.first_picture = now
                    self.figures.changes.append(now)
            previous = sample
