"""The benchmark media, made with FFmpeg's command line into the cache folder.

A file's name carries a short hash of the command that makes it, so changing a
recipe makes a new file instead of measuring a stale one. Files are written
under a temporary name and renamed when complete, so an interrupted run never
leaves half a movie in the cache.
"""
import hashlib
import subprocess
import time
from dataclasses import dataclass
from pathlib import Path

X264 = ["-c:v", "libx264", "-preset", "veryfast"]
H264_8BIT = X264 + ["-pix_fmt", "yuv420p"]
H264_10BIT = X264 + ["-profile:v", "high10", "-pix_fmt", "yuv420p10le"]
STEREO_AAC = ["-c:a", "aac", "-b:a", "160k"]
SURROUND_AC3 = ["-c:a", "ac3", "-b:a", "448k"]
# One tone per channel, so a channel mix-up would be audible in a recording.
STEREO_TONES = "sin(440*2*PI*t)*0.3|sin(554*2*PI*t)*0.3:c=stereo:s=48000"
SURROUND_TONES = ("sin(440*2*PI*t)*0.3|sin(554*2*PI*t)*0.3|sin(659*2*PI*t)*0.3|sin(55*2*PI*t)*0.3|"
                  "sin(880*2*PI*t)*0.3|sin(988*2*PI*t)*0.3:c=5.1:s=48000")


@dataclass(frozen=True)
class Movie:
    """A testsrc2 picture of size x rate for a number of seconds, with its encoding."""
    label: str
    size: str
    rate: int
    seconds: float
    video: tuple
    tones: str = ""
    audio: tuple = ()
    extension: str = "mkv"
    muxing: tuple = ()  # output options after the codecs (container, pipe-like writing)

    def command(self, output):
        inputs = ["-f", "lavfi", "-i", f"testsrc2=size={self.size}:rate={self.rate}:duration={self.seconds}"]
        if self.tones:
            inputs += ["-f", "lavfi", "-i", f"aevalsrc={self.tones}:d={self.seconds}"]
        return (["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"] + inputs +
                list(self.video) + list(self.audio) + list(self.muxing) + [str(output)])

    @property
    def pictures(self):
        return int(round(self.rate * self.seconds))


def decode_movies(seconds_1080p, seconds_4k):
    """The three decoding files: video only, so only the picture path is measured."""
    return [
        Movie("1080p25 H.264 8-bit", "1920x1080", 25, seconds_1080p, tuple(H264_8BIT + ["-b:v", "8M"])),
        Movie("1080p25 H.264 10-bit", "1920x1080", 25, seconds_1080p, tuple(H264_10BIT + ["-b:v", "8M"])),
        Movie("2160p25 H.264 8-bit", "3840x2160", 25, seconds_4k, tuple(H264_8BIT + ["-b:v", "25M"])),
    ]


def playback_movies(seconds):
    return [
        Movie("1080p25 H.264 + stereo AAC", "1920x1080", 25, seconds, tuple(H264_8BIT + ["-b:v", "8M"]),
              STEREO_TONES, tuple(STEREO_AAC)),
        Movie("1080p25 H.264 + 5.1 AC-3", "1920x1080", 25, seconds, tuple(H264_8BIT + ["-b:v", "8M"]),
              SURROUND_TONES, tuple(SURROUND_AC3)),
    ]


def first_picture_movies(seconds):
    """A normal file and, of the same size, the kinds whose opening once cost more:
    no stored duration (written as to a pipe), a transport stream, a video without sound."""
    normal = playback_movies(seconds)[0]
    video = tuple(H264_8BIT + ["-b:v", "8M"])
    return [
        normal,
        Movie("1080p25 H.264 + AAC, no stored duration", "1920x1080", 25, seconds, video, STEREO_TONES,
              tuple(STEREO_AAC), muxing=("-seekable", "0")),
        Movie("1080p25 H.264 + AAC, transport stream", "1920x1080", 25, seconds, video, STEREO_TONES,
              tuple(STEREO_AAC), extension="ts"),
        Movie("1080p25 H.264, no sound", "1920x1080", 25, seconds, video),
    ]


SEEK_FILE_SECONDS = 60
SEEK_KEY_FRAME_INTERVAL_SEC = 10


def seek_movie():
    """60 s with a key frame every 10 s exactly: no scene-cut key frames in between."""
    gop = str(25 * SEEK_KEY_FRAME_INTERVAL_SEC)
    return Movie("1080p25 H.264, key frame every 10 s", "1920x1080", 25, SEEK_FILE_SECONDS,
                 tuple(H264_8BIT + ["-b:v", "6M", "-g", gop, "-keyint_min", gop, "-sc_threshold", "0"]),
                 STEREO_TONES, tuple(STEREO_AAC))


def sync_movies(seconds):
    # 720p, so that 60 pictures a second decode in real time on two cores
    # and the figures show the clock, not the decoder's throughput.
    return [Movie(f"720p{rate} H.264 + stereo AAC", "1280x720", rate, seconds,
                  tuple(H264_8BIT + ["-b:v", "4M"]), STEREO_TONES, tuple(STEREO_AAC)) for rate in (25, 30, 60)]


class MediaCache:
    def __init__(self, folder, log):
        self.folder = Path(folder) / "media"
        self.folder.mkdir(parents=True, exist_ok=True)
        self.log = log
        self.seconds_spent = 0.0

    def path(self, movie):
        """The movie's file in the cache, made first when it is not there yet."""
        digest = hashlib.sha1(" ".join(movie.command("OUT")).encode()).hexdigest()[:10]
        slug = "".join(c if c.isalnum() else "_" for c in movie.label).strip("_")
        target = self.folder / f"{slug}_{movie.seconds:g}s_{digest}.{movie.extension}"
        if not target.exists():
            partial = target.with_name("making_" + target.name)
            self.log(f"making {target.name}")
            started = time.monotonic()
            subprocess.run(movie.command(partial), check=True)
            partial.rename(target)
            self.seconds_spent += time.monotonic() - started
        return target
