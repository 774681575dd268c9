#!/usr/bin/python3
"""Start and exit cycles of the real program under a real window manager (openbox on Xvfb),
and on a bare X server: the place and size that the settings file keeps must not change from
one run to the next, with the lyrics panel shown at exit and with the music list hidden.

Usage: window_manager_test.py PROGRAM
"""
import math
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import wave

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_test import fail, wait_for  # noqa: E402  (the whole-program run's helpers)

SCREEN_W, SCREEN_H = 1024, 768
CYCLES = 3
PLACE_KEYS = ("top", "left", "height", "width")
BLACK = (0, 0, 0)
LYRICS_PANEL = 90


def lay_out(temp, program):
    """A program folder with the executable and one song that has lyrics."""
    prog, music = os.path.join(temp, "program"), os.path.join(temp, "music")
    for folder in ("lyrics", "Playlists", "bin"):
        os.makedirs(os.path.join(prog, folder))
    os.makedirs(music)
    exe = os.path.join(prog, "cantovia")
    shutil.copy2(program, exe)
    wav = os.path.join(temp, "tone.wav")
    with wave.open(wav, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(22050)
        out.writeframes(b"".join(int(6000 * math.sin(i / 8.0)).to_bytes(2, "little", signed=True)
                                 for i in range(22050 * 30)))
    subprocess.run(["lame", "--quiet", "-b", "64", "--id3v1-only", "--ta", "Alpha Band", "--tt",
                    "First Light", wav, os.path.join(music, "first.mp3")], check=True)
    with open(os.path.join(prog, "lyrics", "alpha band - first light.lyr"), "wb") as f:
        f.write(b"0000500 Morning comes\r\n0020000 Home again\r\n")
    # A fresh sponsor picture, so the song start neither fetches nor warns.
    Image.new("RGB", (170, 56), (20, 60, 30)).save(os.path.join(prog, "bin", "data1.jpg"), "JPEG")
    return prog, music, exe


class Display:
    """An X server of its own, with or without openbox managing its windows."""

    def __init__(self, temp, with_wm):
        number = next(n for n in range(200, 400) if not os.path.exists("/tmp/.X11-unix/X%d" % n))
        self.env = dict(os.environ, DISPLAY=":%d" % number, SDL_AUDIODRIVER="dummy",
                        QT_QPA_PLATFORM="xcb", HOME=temp, XDG_RUNTIME_DIR=temp)
        self.env.pop("QT_QPA_PLATFORMTHEME", None)
        self.temp = temp
        self.with_wm = with_wm
        self.procs = [subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0",
                                        "%dx%dx24" % (SCREEN_W, SCREEN_H), "-nolisten", "tcp"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
        wait_for("the X server", lambda: os.path.exists("/tmp/.X11-unix/X%d" % number))
        if with_wm:
            self.procs.append(subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            wait_for("openbox", lambda: "window id" in self.run(
                "xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))

    def run(self, *args):
        return subprocess.run(args, env=self.env, capture_output=True, text=True,
                              timeout=10).stdout.strip()

    def xdotool(self, *args):
        return self.run("xdotool", *args)

    def main_window(self):
        """The main window once it is shown (start-up may create its native window twice)."""
        for window in self.xdotool("search", "--onlyvisible", "--name", "^Cantovia$").split():
            if "IsViewable" in self.run("xwininfo", "-id", window):
                return window
        return None

    def client_area(self, window):
        """Left, top, width, height of the window's inside, and its offset in the frame."""
        info = self.run("xwininfo", "-id", window)
        value = lambda label: int(re.search(label + r":\s*(-?\d+)", info).group(1))
        return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                value("Height"), value("Relative upper-left Y"))

    def menubar_height(self, window):
        """The control panel is black and starts right under the menu bar."""
        left, top = self.client_area(window)[:2]
        path = os.path.join(self.temp, "shot.png")
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True)
        shot = Image.open(path).convert("RGB")
        column = left + min(300, SCREEN_W - 1 - left)
        return next(y for y in range(0, 60) if shot.getpixel((column, top + y)) == BLACK)

    def click(self, window, x, y):
        self.xdotool("mousemove", "--window", window, str(x), str(y))
        time.sleep(0.1)
        self.xdotool("click", "1")

    def close(self):
        for proc in reversed(self.procs):
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()


def read_place(prog):
    with open(os.path.join(prog, "Cantovia.ini"), "rb") as f:
        lines = f.read().decode("latin-1").split("\r\n")
    values = dict(line.split("=", 1) for line in lines if "=" in line)
    return {key: int(values[key]) for key in PLACE_KEYS}


def run_once(display, exe, exit_by_wm, play_song):
    """Starts the program, plays its song when asked (the lyrics panel comes up), exits it.
    Returns the place and size of the window's inside as it was shown."""
    app = subprocess.Popen([exe], env=display.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE)
    try:
        window = wait_for("the main window", display.main_window)
        if display.with_wm:
            display.xdotool("windowactivate", "--sync", window)
        time.sleep(0.5)
        left, top, width, height, frame_top = display.client_area(window)
        if display.with_wm and frame_top <= 0:
            fail("the window manager drew no title bar over the window")
        menubar = display.menubar_height(window)
        if play_song:
            # The Play image of the transport row plays the current row, the one song.
            display.click(window, 74, menubar + 86)
            wait_for("the lyrics panel", lambda: display.client_area(window)[3] ==
                     height + LYRICS_PANEL)
        if exit_by_wm:
            # The window manager's close, as its title bar button does it: real key events,
            # which the window manager sees (keys sent to a window would reach only the program).
            display.xdotool("windowactivate", "--sync", window)
            display.xdotool("key", "alt+F4")
        else:
            display.click(window, 12, menubar // 2)
            time.sleep(0.4)
            for key in ("Down", "Down", "Down", "Down", "Return"):  # File > Exit
                display.xdotool("key", key)
                time.sleep(0.15)
        wait_for("the program to end", lambda: app.poll() is not None, 15)
        if app.returncode != 0:
            fail("the program ended with %d: %s" % (app.returncode, app.stderr.read().decode()))
        return {"top": top, "left": left, "height": height, "width": width}
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()


def cycles(display, prog, music, exe, name, start, play_song=False, opens_at=None):
    """Three runs from `start`; each opens at `opens_at` (by default the place in `start`)."""
    lines = ["musicpath=%s/;" % music] + ["%s=%s" % kv for kv in start.items()]
    with open(os.path.join(prog, "Cantovia.ini"), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode())
    expected = dict({key: start[key] for key in PLACE_KEYS}, **(opens_at or {}))
    for cycle in range(CYCLES):
        shown = run_once(display, exe, exit_by_wm=display.with_wm and cycle % 2 == 0,
                         play_song=play_song)
        if shown != expected:
            fail("%s, run %d: the window opened at %s, not at %s" % (name, cycle + 1, shown, expected))
        kept = read_place(prog)
        if kept != expected:
            fail("%s, run %d: the file kept %s, not %s" % (name, cycle + 1, kept, expected))


def main():
    program = sys.argv[1]
    temp = tempfile.mkdtemp(prefix="cantovia-wm-")
    prog, music, exe = lay_out(temp, program)
    cases = [
        ("at the screen's corner", dict(top=0, left=0, height=352, width=602)),
        ("near the top", dict(top=30, left=1, height=352, width=602)),
        ("partly off the screen", dict(top=500, left=900, height=352, width=602)),
        ("in the middle", dict(top=100, left=100, height=400, width=700)),
        ("music list hidden", dict(top=200, left=150, height=172, width=640, showmusiclist="Off")),
        ("lyrics panel shown at exit", dict(top=60, left=80, height=352, width=602), True),
        # Brought back the least way, with room for its title bar above it.
        ("off every screen", dict(top=-5000, left=3000, height=352, width=602), False,
         dict(top=30, left=SCREEN_W - 602)),
    ]
    passed = failed = 0
    try:
        for with_wm in (True, False):
            display = Display(temp, with_wm)
            try:
                for name, start, *more in cases:
                    label = "%s, %s" % (name, "openbox" if with_wm else "no window manager")
                    try:
                        cycles(display, prog, music, exe, label, start, *more)
                        passed += 1
                    except AssertionError as error:
                        print("failed: %s" % error)
                        failed += 1
            finally:
                display.close()
    finally:
        shutil.rmtree(temp, ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
