#!/usr/bin/python3
"""The whole program as a user runs it: the real executable on an X server of its own
(Xvfb), driven with real input events (xdotool), checked by what a user can see.

Usage: e2e_test.py PROGRAM SCREENSHOT_DIR
"""
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import wave

from PIL import Image, ImageChops

GREEN = (146, 235, 146)  # the current lyrics line and the ticker
BLACK = (0, 0, 0)
SCREEN_W, SCREEN_H = 1024, 768
LYRICS = ["0000300 Morning comes over the hill", "0001500 Light on the water",
          "0002700 Birds in the chimney", "0003900 Wind in the willow", "0005100 Home again"]


def fail(message):
    raise AssertionError(message)


def wait_for(what, condition, seconds=15.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def write_tone(path, seconds, freq):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(44100)
        frames = bytearray()
        for i in range(int(seconds * 44100)):
            value = int(8000 * math.sin(2 * math.pi * freq * i / 44100))
            frames += value.to_bytes(2, "little", signed=True)
        out.writeframes(bytes(frames))


def tag_block(artist, title, album, track):
    """An ID3v1.1 tag: 128 bytes at the end of the file."""
    field = lambda text, size: text.encode("latin-1")[:size].ljust(size, b"\0")
    return (b"TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + b"2024" +
            field("", 28) + bytes([0, track, 255]))


def make_song(music, wav, name, artist, title, album, track):
    path = os.path.join(music, name)
    subprocess.run(["lame", "--quiet", "-b", "128", "--id3v1-only", "--ta", artist, "--tt", title,
                    "--tl", album, "--tn", str(track), wav, path], check=True)
    return path


class Session:
    def __init__(self, program, shots):
        self.shots = shots
        self.temp = tempfile.mkdtemp(prefix="cantovia-e2e-")
        self.prog = os.path.join(self.temp, "program")
        self.music = os.path.join(self.temp, "music")
        for folder in ("lyrics", "Playlists", "bin"):
            os.makedirs(os.path.join(self.prog, folder))
        os.makedirs(self.music)
        self.exe = os.path.join(self.prog, "cantovia")
        shutil.copy2(program, self.exe)
        self.xvfb = None
        self.app = None

    # --- fixtures ---
    def lay_out(self):
        wav = os.path.join(self.temp, "tone.wav")
        write_tone(wav, 20.0, 440.0)
        make_song(self.music, wav, "first.mp3", "Alpha Band", "First Light", "Dawn", 1)
        make_song(self.music, wav, "second.mp3", "Alpha Band", "Second Wind", "Dawn", 2)
        make_song(self.music, wav, "third.mp3", "Beta Group", "Third Time", "Noon", 1)
        # A song shorter than a rewind step, and enough songs that the list scrolls.
        short = os.path.join(self.temp, "short.wav")
        write_tone(short, 2.9, 330.0)
        make_song(self.music, short, "short.mp3", "Gamma Trio", "Short Stop", "Dusk", 1)
        filler = os.path.join(self.temp, "filler.mp3")
        subprocess.run(["lame", "--quiet", "-b", "128", wav, filler], check=True)
        with open(filler, "rb") as f:
            audio = f.read()
        for n in range(1, 31):
            with open(os.path.join(self.music, "filler%02d.mp3" % n), "wb") as f:
                f.write(audio + tag_block("Zulu Choir", "Song %02d" % n, "Night", n))
        with open(os.path.join(self.prog, "lyrics", "alpha band - first light.lyr"), "wb") as f:
            f.write("".join(line + "\r\n" for line in LYRICS).encode())
        # A fresh sponsor picture, so the song start neither fetches nor warns.
        sponsor = Image.new("RGB", (170, 56), (20, 60, 30))
        for i in range(0, 170, 10):
            for j in range(56):
                sponsor.putpixel((i, j), (146, 235, 146))
        self.sponsor = os.path.join(self.prog, "bin", "data1.jpg")
        sponsor.save(self.sponsor, "JPEG")
        with open(os.path.join(self.prog, "bin", "data1.txt"), "wb") as f:
            f.write(b"https://example.org/sponsor\r\n")
        with open(os.path.join(self.prog, "Cantovia.ini"), "wb") as f:
            f.write(("musicpath=%s/;\r\ntop=0\r\nleft=0\r\nwidth=760\r\n" % self.music).encode())

    # --- the display and the program ---
    def start(self):
        display = next(n for n in range(90, 200) if not os.path.exists("/tmp/.X11-unix/X%d" % n))
        self.env = dict(os.environ, DISPLAY=":%d" % display, SDL_AUDIODRIVER="dummy",
                        QT_QPA_PLATFORM="xcb", HOME=self.temp, XDG_RUNTIME_DIR=self.temp)
        self.env.pop("QT_QPA_PLATFORMTHEME", None)
        self.xvfb = subprocess.Popen(["Xvfb", ":%d" % display, "-screen", "0",
                                      "%dx%dx24" % (SCREEN_W, SCREEN_H), "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the X server", lambda: os.path.exists("/tmp/.X11-unix/X%d" % display))
        self.app = subprocess.Popen([self.exe], env=self.env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE)
        self.window = wait_for("the main window", lambda: self.find_window("^Cantovia$"))

    def stop(self):
        for proc in (self.app, self.xvfb):
            if proc and proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
        shutil.rmtree(self.temp, ignore_errors=True)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                              text=True).stdout.strip()

    def find_window(self, pattern):
        found = self.xdotool("search", "--onlyvisible", "--name", pattern)
        return found.splitlines()[0] if found else None

    def title(self):
        return self.xdotool("getwindowname", self.window)

    def geometry(self):
        out = self.xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=") for line in out.splitlines() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def screenshot(self):
        path = os.path.join(self.temp, "shot.png")
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True)
        return Image.open(path).convert("RGB")

    def click(self, x, y, repeat=1):
        self.xdotool("mousemove", str(x), str(y))
        time.sleep(0.1)
        self.xdotool("click", "--repeat", str(repeat), "--delay", "80", "1")
        time.sleep(0.3)

    def keys(self, *names):
        for name in names:
            self.xdotool("key", name)
            time.sleep(0.15)

    def menu(self, title_index, item_index):
        """Opens menu `title_index` (0 File, 1 View, 2 Help) and chooses item `item_index`."""
        self.click(12, self.menubar // 2)
        # A menu opened by the mouse has no item selected; one reached with Right has its
        # first item selected.
        downs = item_index + 1 if title_index == 0 else item_index
        self.keys(*(["Right"] * title_index), *(["Down"] * downs), "Return")
        time.sleep(0.4)


def luminance(pixel):
    def channel(v):
        v /= 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = pixel
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    hi, lo = max(luminance(a), luminance(b)), min(luminance(a), luminance(b))
    return (hi + 0.05) / (lo + 0.05)


def scroll_bar_contrast(image, box):
    """The song grid's vertical scroll bar within box: how far the bar stands out from the
    grid's black, and how far its handle stands out from its groove."""
    pixels = list(image.crop(box).getdata())
    darkest = min(pixels, key=luminance)
    lightest = max(pixels, key=luminance)
    # The bar's body: the colour most of the strip has.
    body = max(set(pixels), key=pixels.count)
    return contrast(body, BLACK), contrast(darkest, lightest)


def colour_count(image, box, colour, tolerance=24):
    count = 0
    for r, g, b in image.crop(box).getdata():
        if abs(r - colour[0]) <= tolerance and abs(g - colour[1]) <= tolerance and abs(b - colour[2]) <= tolerance:
            count += 1
    return count


def differs(a, b, box):
    return ImageChops.difference(a.crop(box), b.crop(box)).getbbox() is not None


def held_seek_while_a_box_opens(s, image_left, row_y, name, before_press=None):
    """Holds a seek image while the song ends into a box (old sponsor files warn at the next
    song start): the box takes the release, which counts as the release."""
    s.click(300, row_y, repeat=2)
    time.sleep(0.6)
    x, y, w, h = s.geometry()
    centre = (x + image_left + 12, y + s.menubar + 76 + 12)
    look = (x + image_left - 2, y + s.menubar + 74, x + image_left + 26, y + s.menubar + 102)
    if before_press:
        before_press(x, y)
    s.xdotool("mousemove", str(centre[0]), str(centre[1]))
    time.sleep(0.1)
    baseline = s.screenshot()
    days_ago = time.time() - 40 * 86400
    os.utime(s.sponsor, (days_ago, days_ago))
    s.xdotool("mousedown", "1")
    box = wait_for("the sponsor warning while %s is held" % name, lambda: s.find_window("^Error$"))
    time.sleep(0.3)
    now = time.time()
    os.utime(s.sponsor, (now, now))
    s.xdotool("windowactivate", "--sync", box)
    s.keys("Return")
    wait_for("the box to close", lambda: not s.find_window("^Error$"), 5)
    title = s.title()  # the song that started after the box
    time.sleep(1.0)
    # The mouse button is still down: the box took its release, which counted as one.
    if differs(baseline, s.screenshot(), look):
        fail("%s kept its pressed look after the box" % name)
    if s.find_window("^Error$"):
        fail("another box followed once %s had let go" % name)
    if s.title() != title:
        fail("the list ran on after the box while %s was held: %r, then %r" % (name, title, s.title()))
    s.xdotool("mouseup", "1")  # the real release comes late: it changes nothing
    time.sleep(0.4)
    if differs(baseline, s.screenshot(), look):
        fail("%s moved again at the late release" % name)


def main():
    program, shots = sys.argv[1], sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    s = Session(program, shots)
    try:
        s.lay_out()
        s.start()
        time.sleep(1.0)
        image = s.screenshot()
        # The control panel is black and starts right under the menu bar.
        s.menubar = next(y for y in range(0, 60) if image.getpixel((300, y)) == BLACK)
        # The first song row is the current one after start-up: find its highlight.
        grid_top = s.menubar + 110
        highlighted = [y for y in range(grid_top, grid_top + 80)
                       if (lambda p: p[2] > 120 and p[2] > p[0] + 60)(image.getpixel((300, y)))]
        if not highlighted:
            fail("no current row in the music list")
        first_row = (highlighted[0] + highlighted[-1]) // 2

        # Double-click the first song: its title names the window, its lyrics run.
        s.click(300, first_row, repeat=2)
        wait_for("the song's title", lambda: s.title() == "Cantovia - Alpha Band - First Light")
        x, y, w, h = s.geometry()
        lyrics_box = (x + 10, y + h - 88, x + w - 10, y + h - 2)
        ticker_box = (0, SCREEN_H - 47, SCREEN_W, SCREEN_H - 28)
        time_box = (x + 230, y + s.menubar + 78, x + 272, y + s.menubar + 98)
        time.sleep(1.2)
        early = s.screenshot()
        time.sleep(1.6)
        later = s.screenshot()
        if colour_count(later, lyrics_box, GREEN) < 20:
            fail("no lyrics line in the lyrics panel")
        if colour_count(later, ticker_box, GREEN) < 20:
            fail("no lyrics line on the ticker")
        for name, box in (("lyrics panel", lyrics_box), ("ticker", ticker_box), ("time", time_box)):
            if not differs(early, later, box):
                fail("the %s did not change while the song ran" % name)
        # The song list's scroll bar stands out from the black list, its handle from its groove.
        bar_box = (x + w - 13, grid_top + 20, x + w - 3, y + h - 110)
        bar, handle = scroll_bar_contrast(later, bar_box)
        if bar < 3.0 or handle < 1.3:
            fail("the song list's scroll bar is hard to see: contrast %.2f to the list, "
                 "%.2f handle to groove" % (bar, handle))
        print("scroll bar contrast: %.2f to the list, %.2f handle to groove" % (bar, handle))
        later.crop((x, y, x + w, y + h)).save(os.path.join(shots, "main-window.png"))
        later.crop((0, SCREEN_H - 60, SCREEN_W, SCREEN_H - 20)).save(os.path.join(shots, "ticker.png"))

        # The full-screen window, then back to the control panel.
        s.menu(1, 2)  # View > Lyrics Full Screen
        # It covers the main window (the menu bar turns black) and shows the current line.
        full = wait_for("the full-screen window", lambda: (lambda shot: shot if
                        shot.getpixel((300, s.menubar // 2)) == BLACK and
                        colour_count(shot, (0, 290, SCREEN_W, 350), GREEN) >= 50 else None)(s.screenshot()))
        full.save(os.path.join(shots, "full-screen.png"))
        s.click(17, 17)  # "Show Control Panel"
        s.menu(1, 2)
        time.sleep(0.5)

        # Next plays the second song.
        s.click(x + 168 + 12, y + s.menubar + 76 + 12)
        wait_for("the next song", lambda: s.title() == "Cantovia - Alpha Band - Second Wind")

        # Record two lines for it and save them.
        before = s.geometry()[3]
        s.menu(1, 4)  # View > Record Lyrics
        wait_for("the record panel", lambda: s.geometry()[3] >= before + 159)
        time.sleep(0.3)
        x, y, w, h = s.geometry()
        panel_top = y + h - 159
        s.click(x + 100, panel_top + 60)
        s.xdotool("type", "--delay", "30", "first line")
        s.keys("Return")
        s.xdotool("type", "--delay", "30", "second line")
        s.click(x + 146, panel_top + 14)  # Record Line
        time.sleep(0.6)
        s.click(x + 146, panel_top + 14)
        s.click(x + 330, panel_top + 14)  # Stop: saves
        time.sleep(0.5)
        s.keys("Return")  # the "Lyrics saved for ..." box
        saved = os.path.join(s.prog, "lyrics", "alpha band - second wind.lyr")
        wait_for("the recorded lyrics file", lambda: os.path.exists(saved), 5)
        with open(saved, "rb") as f:
            lines = f.read().decode("latin-1").split("\r\n")
        if lines[:2] != [lines[0][:8] + "first line", lines[1][:8] + "second line"] or \
                not lines[0][:7].isdigit():
            fail("unexpected recorded lyrics: %r" % lines)
        s.click(x + 443 + 46, panel_top + 14)  # Close the recorder
        wait_for("the record panel to close", lambda: s.geometry()[3] < h)

        # Open and close the playlist panel.
        x, y, w, before = s.geometry()
        s.menu(0, 1)  # File > Add/Edit Playlists
        opened = wait_for("the playlist panel", lambda: s.geometry()[3] == before + 200 and before + 200)
        time.sleep(0.3)
        s.click(x + w - 70 + 33, y + opened - 200 + 13)  # its Close button
        wait_for("the playlist panel to close", lambda: s.geometry()[3] == before)

        # A held Fast Fwd: the song runs to its end and the next start warns in a box.
        third_row = first_row + 2 * 15
        short_row = first_row + 3 * 15
        held_seek_while_a_box_opens(s, 142, third_row, "Fast Fwd")
        if s.title() != "Cantovia - Gamma Trio - Short Stop":
            fail("Fast Fwd did not end in the next song: %r" % s.title())
        # A held Rewind resumes a paused song, which ends while the image is held.
        pause = lambda x, y: s.click(x + 90 + 12, y + s.menubar + 76 + 12)
        held_seek_while_a_box_opens(s, 38, short_row, "Rewind", pause)
        if s.title() != "Cantovia - Zulu Choir - Song 01":
            fail("Rewind did not end in the next song: %r" % s.title())

        # File > Exit writes the settings file.
        s.menu(0, 3)
        wait_for("the program to end", lambda: s.app.poll() is not None, 10)
        with open(os.path.join(s.prog, "Cantovia.ini"), "rb") as f:
            settings = f.read().decode("latin-1").split("\r\n")
        if len([l for l in settings if l]) != 18:
            fail("Cantovia.ini has %d lines" % len(settings))
        print("1 passed, 0 failed")
        return 0
    except AssertionError as error:
        try:
            s.screenshot().save(os.path.join(shots, "failure.png"))
        except Exception:
            pass
        if s.app and s.app.stderr and s.app.poll() is not None:
            sys.stderr.write(s.app.stderr.read().decode(errors="replace"))
        print("end-to-end run failed: %s" % error)
        print("0 passed, 1 failed")
        return 1
    finally:
        s.stop()


if __name__ == "__main__":
    sys.exit(main())
