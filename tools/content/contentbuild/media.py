"""Making the media files of the packs, listed by the plan in OUT/plan/media.json:

- clip documents (.svg): the question pictures and animations and the correction pictures,
  drawn by the scene library;
- older-format animations (.gif): a scene's frames rendered by clipframes, encoded by FFmpeg;
- videos (.mp4): a scene's frames rendered by clipframes, encoded to H.264 by FFmpeg;
- narrations (.mp3): the question read by the French voice of espeak-ng, encoded by FFmpeg;
- pictures of the lessons (.jpg, .png): a scene's still rendered by clipframes, fitted to its
  size (cropped to fill it) and encoded by FFmpeg.

Every file is kept in a cache folder under a key made of everything it is made from (the
recipe, the drawing code, the versions of the tools), so that a second build, or another build
folder sharing the cache, makes only what changed. The files of OUT/media are links to (or
copies of) the cached ones.
"""

import concurrent.futures
import glob
import hashlib
import json
import os
import shutil
import subprocess
import tempfile
import threading

from . import scenes

FFMPEG_QUIET = ["-nostdin", "-hide_banner", "-loglevel", "error", "-y"]
VOICE = ["-v", "fr", "-s", "150", "-p", "45"]
MP3 = ["-ac", "1", "-ar", "22050", "-c:a", "libmp3lame", "-b:a", "32k"]
H264 = ["-c:v", "libx264", "-preset", "veryfast", "-crf", "27", "-pix_fmt", "yuv420p", "-movflags", "+faststart",
        "-threads", "2"]
RASTER = {"jpg": ["-q:v", "3", "-pix_fmt", "yuvj444p"], "png": ["-pix_fmt", "rgb24", "-c:v", "png", "-update", "1"]}
GIF_FILTER = "split[a][b];[a]palettegen=max_colors=96:stats_mode=diff[p];[b][p]paletteuse=dither=bayer:bayer_scale=4"


class MediaError(Exception):
    pass


def digest(*parts):
    h = hashlib.sha256()
    for part in parts:
        h.update(part if isinstance(part, bytes) else str(part).encode("utf-8"))
        h.update(b"\x00")
    return h.hexdigest()


def code_version():
    """The drawing code: any change to it draws every scene again."""
    here = os.path.dirname(os.path.abspath(__file__))
    files = sorted([os.path.join(here, "svg.py")] + glob.glob(os.path.join(here, "scenes", "*.py")))
    return digest(*[open(path, "rb").read() for path in files], scenes.measure.fonts_digest())


def tool_version(command):
    try:
        result = subprocess.run(command, capture_output=True, text=True, check=False)
        return (result.stdout or result.stderr).splitlines()[0] if (result.stdout or result.stderr) else "?"
    except OSError as error:
        raise MediaError(f"cannot run {command[0]}: {error}")


def run_tool(command, stdin=None, what=""):
    result = subprocess.run(command, stdin=stdin, capture_output=True, check=False)
    if result.returncode != 0:
        raise MediaError(f"{what}: {' '.join(command[:2])} failed: {result.stderr.decode(errors='replace')[-400:]}")


class Maker:
    def __init__(self, args):
        self.args = args
        self.code = code_version()
        self.ffmpeg_version = tool_version([args.ffmpeg, "-version"])
        self.espeak_version = tool_version([args.espeak, "--version"])

    def key(self, name, recipe):
        kind = recipe["type"]
        if kind == "picture":
            return digest("picture", open(self.picture_path(recipe), "rb").read(), recipe.get("key") or "",
                          self.code if recipe.get("key") else "")
        if kind == "mp3":
            return digest("mp3", recipe["text"], VOICE, MP3, self.espeak_version, self.ffmpeg_version)
        material = json.dumps({k: v for k, v in recipe.items()}, sort_keys=True, ensure_ascii=False)
        extra = (H264, self.ffmpeg_version) if kind == "mp4" else (GIF_FILTER, self.ffmpeg_version) if kind == "gif" else (
            (RASTER, self.ffmpeg_version) if kind == "raster" else ())
        return digest(kind, material, self.code, *extra)

    def picture_path(self, recipe):
        return os.path.join(self.args.content, "media", recipe["file"])

    def document(self, recipe):
        timing = None
        if "frames" in recipe:
            timing = scenes.Timing(recipe["frames"], scenes.timing_for(recipe["form"]).rate)
        return scenes.render(recipe["scene"], recipe["form"], recipe["seed"], recipe.get("correction"),
                             timing).to_string()

    def make(self, name, recipe, target):
        """Makes one file at target (written beside it and moved into place)."""
        kind = recipe["type"]
        # A name of its own, so that builds sharing the cache never write the same partial file.
        partial = f"{target}.{os.getpid()}.{threading.get_ident()}.part"
        with tempfile.TemporaryDirectory(prefix="content-") as work:
            if kind == "picture":
                self.picture(recipe, partial, name)
            elif kind == "svg":
                with open(partial, "w", encoding="utf-8") as handle:
                    handle.write(self.document(recipe))
                # The application's own reader must take every document the packs carry.
                self.frame_info(partial, name)
            elif kind == "mp3":
                wav = os.path.join(work, "voice.wav")
                run_tool([self.args.espeak, *VOICE, "-w", wav, recipe["text"]], what=name)
                run_tool([self.args.ffmpeg, *FFMPEG_QUIET, "-i", wav, *MP3, "-f", "mp3", partial], what=name)
            elif kind == "raster":
                self.raster(recipe, partial, name, work)
            else:
                doc = os.path.join(work, "scene.svg")
                with open(doc, "w", encoding="utf-8") as handle:
                    handle.write(self.document(recipe))
                width, height, _, rate = self.frame_info(doc, name)
                frames = subprocess.Popen([self.args.clipframes, doc], stdout=subprocess.PIPE,
                                          stderr=subprocess.PIPE)
                raw = ["-f", "rawvideo", "-pix_fmt", "bgra", "-s", f"{width}x{height}", "-r", rate, "-i", "-"]
                if kind == "gif":
                    encode = [self.args.ffmpeg, *FFMPEG_QUIET, *raw, "-filter_complex", GIF_FILTER, "-loop", "0",
                              "-f", "gif", partial]
                else:
                    encode = [self.args.ffmpeg, *FFMPEG_QUIET, *raw, *H264, "-an", "-f", "mp4", partial]
                try:
                    run_tool(encode, stdin=frames.stdout, what=name)
                finally:
                    frames.stdout.close()
                    error = frames.stderr.read().decode(errors="replace")
                    frames.wait()
                if frames.returncode != 0:
                    raise MediaError(f"{name}: clipframes failed: {error[-400:]}")
        os.replace(partial, target)

    def raster(self, recipe, target, name, work):
        doc = os.path.join(work, "scene.svg")
        with open(doc, "w", encoding="utf-8") as handle:
            handle.write(self.document(recipe))
        width, height, _, _ = self.frame_info(doc, name)
        frames = subprocess.Popen([self.args.clipframes, doc], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        w, h = recipe["size"]
        fit = f"scale={w}:{h}:force_original_aspect_ratio=increase:flags=lanczos,crop={w}:{h}"
        fmt = "mjpeg" if recipe["format"] == "jpg" else "image2"  # one picture either way
        encode = [self.args.ffmpeg, *FFMPEG_QUIET, "-f", "rawvideo", "-pix_fmt", "bgra", "-s", f"{width}x{height}",
                  "-i", "-", "-frames:v", "1", "-vf", fit, *RASTER[recipe["format"]], "-f", fmt, target]
        try:
            run_tool(encode, stdin=frames.stdout, what=name)
        finally:
            frames.stdout.close()
            error = frames.stderr.read().decode(errors="replace")
            frames.wait()
        if frames.returncode != 0:
            raise MediaError(f"{name}: clipframes failed: {error[-400:]}")

    def picture(self, recipe, target, name):
        """A hand-drawn picture as it is; for a correction, with the key of the answer drawn over it."""
        if not recipe.get("key"):
            shutil.copyfile(self.picture_path(recipe), target)
            return
        with open(self.picture_path(recipe), encoding="utf-8") as handle:
            document = handle.read()
        end = document.rfind("</svg>")
        if end < 0:
            raise MediaError(f"{name}: {recipe['file']} is not a clip document")
        badge = []
        scenes.caption(recipe["key"]).write(badge)
        with open(target, "w", encoding="utf-8") as handle:
            handle.write(document[:end] + "".join(badge) + "\n" + document[end:])
        self.frame_info(target, name)

    def frame_info(self, doc, name):
        result = subprocess.run([self.args.clipframes, "--info", doc], capture_output=True, text=True)
        if result.returncode != 0:
            raise MediaError(f"{name}: clipframes refused the scene: {result.stderr.strip()}")
        width, height, frames, rate = result.stdout.split()
        return int(width), int(height), int(frames), rate


def same_file(a, b):
    try:
        sa, sb = os.stat(a), os.stat(b)
    except OSError:
        return False
    return (sa.st_ino, sa.st_dev) == (sb.st_ino, sb.st_dev) or (
        sa.st_size == sb.st_size and open(a, "rb").read() == open(b, "rb").read())


def place(cached, target):
    """Puts the cached file at target: a hard link when the file system allows, else a copy."""
    if same_file(cached, target):
        return False
    partial = f"{target}.{os.getpid()}.{threading.get_ident()}.part"
    try:
        if os.path.exists(partial):
            os.remove(partial)
        os.link(cached, partial)
    except OSError:
        shutil.copyfile(cached, partial)
    os.replace(partial, target)
    return True


def run(args):
    plan_dir = os.path.join(args.out, "plan")
    with open(os.path.join(plan_dir, "media.json"), encoding="utf-8") as handle:
        media = json.load(handle)
    media_dir = os.path.join(args.out, "media")
    os.makedirs(media_dir, exist_ok=True)
    os.makedirs(args.cache, exist_ok=True)
    maker = Maker(args)
    keys = {name: maker.key(name, recipe) for name, recipe in media.items()}
    cached = {name: os.path.join(args.cache, keys[name] + os.path.splitext(name)[1]) for name in media}
    missing = [name for name in media if not os.path.exists(cached[name])]
    counts = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(maker.make, name, media[name], cached[name]): name for name in missing}
        faults = []
        for future in concurrent.futures.as_completed(futures):
            name = futures[future]
            try:
                future.result()
                kind = media[name]["type"]
                counts[kind] = counts.get(kind, 0) + 1
            except (MediaError, OSError) as error:
                faults.append(str(error))
    if faults:
        raise MediaError("\n".join(sorted(faults)))
    placed = sum(place(cached[name], os.path.join(media_dir, name)) for name in media)
    for name in os.listdir(media_dir):
        if name not in media:
            os.remove(os.path.join(media_dir, name))
            placed += 1
    index = json.dumps(keys, sort_keys=True, indent=0)
    from .plan import write_if_changed
    write_if_changed(os.path.join(args.out, "media.stamp"), index)
    made = ", ".join(f"{count} {kind}" for kind, count in sorted(counts.items())) or "nothing"
    print(f"content media: {len(media)} files, made {made}, {placed} placed in {media_dir}")
