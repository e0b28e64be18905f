#!/usr/bin/env python3
"""The Windows setup under Wine in a private X server.

It installs silently (/S) for the current user into
%LOCALAPPDATA%\\Programs\\Brelo Chess, asking for no administrator rights:
every file of the zip, as the zip holds it, a Start-menu shortcut and an
Apps & features entry with name, icon, version, publisher and size. Started
through the shortcut, the installed game runs in its own folder, shows its
window and answers e2-e4. The entry's quiet uninstall command then removes
the folder, the shortcut and the entry, keeps the game's own folder of user
data (the kept game, its pages) and leaves no other file behind.

Through its pages, the setup's last page starts the game in its own folder
too. Uninstalled through its pages, the uninstaller asks whether the user
data goes too, naming its folder and the Documents folder where saved games
stay: kept on No, removed on Yes, with the page an earlier version wrote.

Arguments: the setup program (empty when it could not be built),
window_probe.exe, the build's bin folder, the zip.
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "host", "win32"))
sys.path.insert(0, os.path.join(HERE, "..", "host", "sdl"))
import wine_window_test as ww  # noqa: E402
from game_window_test import wait_until  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from wine_test_main import SKIP, run_wine_test  # noqa: E402
APP_NAME = "Brelo Chess"
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\org.brelochess.BreloChess"


def files_under(folder):
    out = set()
    for dirpath, _, names in os.walk(folder):
        for name in names:
            out.add(os.path.relpath(os.path.join(dirpath, name), folder))
    return out


def prefix_files(prefix):
    """Every file of the prefix's drive, but for the temporary folders, where
    the uninstaller runs a copy of itself, and the user's kept game, which
    stays for a later install as user data does."""
    return {f for f in files_under(os.path.join(prefix, "drive_c"))
            if not re.match(r"users/[^/]+/(AppData/Local/)?Temp/", f) and not f.startswith("windows/temp/")
            and not re.match(r"users/[^/]+/AppData/Local/" + re.escape(APP_NAME) + "/", f)}


def forget_kept_game(prefix):
    """The build's other Wine tests share the prefix: the game from the
    shortcut starts new, as after a first install."""
    for kept in glob.glob(os.path.join(prefix, "drive_c", "users", "*", "AppData", "Local", APP_NAME, "game.txt*")):
        os.remove(kept)


def user_data(prefix):
    return glob.glob(os.path.join(prefix, "drive_c", "users", "*", "AppData", "Local"))[0]


def running_game_folders(prefix):
    """The working folders of the prefix's running games: Wine keeps each
    program's own in step with its Windows one."""
    out = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                command = f.read()
            with open(f"/proc/{pid}/environ", "rb") as f:
                environment = f.read().split(b"\0")
            if b"brelo_chess.exe" in command and b"WINEPREFIX=" + prefix.encode() in environment:
                out.append(os.path.realpath(os.readlink(f"/proc/{pid}/cwd")))
        except OSError:
            pass
    return out


def through_pages(wine, probe, program, title, done, question=None):
    """Runs a setup program through its pages, pressing each page's default
    button as it becomes enabled, until `done()`; a question on the way is
    answered with `question` (IDYES 6, IDNO 7) and its text returned."""
    process = subprocess.Popen([wine.wine, program], env=wine.env, cwd=wine.work, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    # Only then the probe: a program that starts Wine's services hands them
    # its output, which would keep the probe's pipe open.
    wait_until(f"the window {title}", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", f"^{title}"], capture_output=True).stdout.strip(), 60)
    asked = None
    deadline = time.time() + 120
    while not done():
        assert time.time() < deadline, f"{title}: not done after its pages"
        if question and asked is None:
            texts = wine.run(probe, "texts", title).stdout
            if "PGN" in texts:
                asked = texts
                wine.run(probe, "click", title, str(question))
                continue
        wine.run(probe, "click", title, "1", check=False)
        time.sleep(0.5)
    process.wait(timeout=60)
    return asked


def registry_values(wine, key):
    """The values of a registry key as {name: (type, data)}, or None."""
    result = wine.run("reg", "query", key, check=False)
    if result.returncode != 0:
        return None
    values = {}
    for line in result.stdout.splitlines():
        parts = re.split(r"\s{4,}", line.strip(), maxsplit=2)
        if len(parts) == 3 and parts[1].startswith("REG_"):
            values[parts[0]] = (parts[1], parts[2])
    return values


def remove_install(wine, prefix):
    """What an interrupted run may have left in the shared prefix."""
    users = os.path.join(prefix, "drive_c", "users", "*", "AppData")
    for folder in glob.glob(os.path.join(users, "Local", "Programs", APP_NAME)):
        shutil.rmtree(folder)
    for shortcut in glob.glob(os.path.join(users, "Roaming", "Microsoft", "Windows", "Start Menu", "Programs",
                                           APP_NAME + ".lnk")):
        os.remove(shortcut)
    wine.run("reg", "delete", "HKCU\\" + UNINSTALL_KEY, "/f", check=False)


class ShortcutGame:
    """The installed game, started through its Start-menu shortcut as the
    shell does: the starter returns at once, the game runs on its own."""

    def __init__(self, wine, shortcut):
        # Output to a file: a pipe would stay open as long as the game runs.
        self.log_path = os.path.join(wine.work, "game.log")
        with open(self.log_path, "w") as log:
            started = subprocess.run([wine.wine, "start", "/unix", shortcut], cwd=wine.work, env=wine.env,
                                     stdout=log, stderr=subprocess.STDOUT, timeout=60)
        assert started.returncode == 0, f"the shortcut does not start: {self.output()}"

    def output(self):
        return open(self.log_path).read()

    def windows(self):
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{APP_NAME}$"],
                              capture_output=True, text=True).stdout.split()

    def window(self):
        return wait_until("the installed game's window", lambda: (self.windows() or [None])[-1], 60)


def check(setup, probe, bin_dir, zip_path, wine):
    prefix = os.environ["WINEPREFIX"]
    version = re.search(r"brelo-chess-(.+)-setup\.exe$", setup).group(1)
    with open(setup, "rb") as f:
        assert b'level="asInvoker"' in f.read(), "the setup asks for administrator rights"

    remove_install(wine, prefix)
    before = prefix_files(prefix)
    result = wine.run(setup, "/S")
    assert result.returncode == 0, f"setup ended with {result.returncode}"

    folders = glob.glob(os.path.join(prefix, "drive_c", "users", "*", "AppData", "Local", "Programs", APP_NAME))
    assert len(folders) == 1, f"installed into {folders}"
    folder = folders[0]
    with zipfile.ZipFile(zip_path) as z:
        shipped = {i.filename.replace("/", os.sep): z.read(i) for i in z.infolist() if not i.is_dir()}
    installed = files_under(folder)
    assert installed == set(shipped) | {"uninstall.exe"}, \
        f"missing {set(shipped) - installed}, unexpected {installed - set(shipped)}"
    for name, data in shipped.items():
        with open(os.path.join(folder, name), "rb") as f:
            assert f.read() == data, f"{name} is not the zip's"

    shortcuts = glob.glob(os.path.join(prefix, "drive_c", "users", "*", "AppData", "Roaming", "Microsoft", "Windows",
                                       "Start Menu", "Programs", APP_NAME + ".lnk"))
    assert len(shortcuts) == 1, f"Start-menu shortcuts: {shortcuts}"

    entry = registry_values(wine, "HKCU\\" + UNINSTALL_KEY)
    assert entry is not None, "no Apps & features entry"
    assert entry["DisplayName"][1] == APP_NAME, entry
    assert entry["DisplayVersion"][1] == version, entry
    assert entry["Publisher"][1] == "The Brelo Chess developers", entry
    assert entry["DisplayIcon"][1].lower().endswith("\\brelo_chess.exe,0"), entry
    assert entry["EstimatedSize"][0] == "REG_DWORD" and int(entry["EstimatedSize"][1], 16) > 1000, entry
    assert registry_values(wine, "HKLM\\" + UNINSTALL_KEY) is None, "an entry for all users"

    forget_kept_game(prefix)
    game = ShortcutGame(wine, shortcuts[0])
    game.window()
    assert running_game_folders(prefix) == [os.path.realpath(folder)], \
        f"the shortcut's game runs in {running_game_folders(prefix)}"
    ww.play(game)
    wine.run(probe, "close")
    wait_until("the window to close", lambda: not game.windows(), 30)
    # Every program of the prefix has ended, the game too.
    subprocess.run([wine.server, "-w"], env=wine.env, timeout=60)
    # The game's own folder of user data: the kept game, and a page as the
    # View button writes it.
    data = os.path.join(user_data(prefix), APP_NAME)
    with open(os.path.join(data, "view-game.html"), "w") as page:
        page.write("<!DOCTYPE html>\n")
    kept = sorted(os.listdir(data))
    assert "game.txt" in kept, f"no kept game in {kept}"

    quiet = entry["QuietUninstallString"][1]
    command = re.fullmatch(r'"([^"]+)" /S', quiet)
    assert command, f"quiet uninstall command {quiet}"
    result = wine.run(command.group(1), "/S")
    assert result.returncode == 0, f"uninstaller ended with {result.returncode}"
    # It goes on from a copy of itself in the temporary folder.
    subprocess.run([wine.server, "-w"], env=wine.env, timeout=60)
    assert not os.path.exists(folder), f"left in the folder: {files_under(folder)}"
    assert not any(os.path.exists(s) for s in shortcuts), "the shortcut is left"
    assert registry_values(wine, "HKCU\\" + UNINSTALL_KEY) is None, "the Apps & features entry is left"
    after = prefix_files(prefix)
    assert after == before, f"left behind: {sorted(after - before)}; removed: {sorted(before - after)}"
    assert sorted(os.listdir(data)) == kept, f"a silent uninstall left {sorted(os.listdir(data))} of {kept}"

    # Through the pages: the last one starts the game in its own folder.
    uninstaller = os.path.join(folder, "uninstall.exe")
    through_pages(wine, probe, setup, APP_NAME + " Setup", lambda: running_game_folders(prefix))
    wait_until("the game's window", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", f"^{APP_NAME}$"], capture_output=True).stdout.strip(), 60)
    assert running_game_folders(prefix) == [os.path.realpath(folder)], \
        f"the setup's last page started the game in {running_game_folders(prefix)}"
    wine.run(probe, "close")
    subprocess.run([wine.server, "-w"], env=wine.env, timeout=60)

    # Asked, the uninstaller keeps the user data on No and removes it on Yes.
    for answer in (7, 6):
        if not os.path.exists(uninstaller):
            assert wine.run(setup, "/S").returncode == 0, "setup /S failed"
        # An earlier version wrote the game page in a folder of its own.
        old = os.path.join(user_data(prefix), "brelo-chess")
        os.makedirs(old, exist_ok=True)
        with open(os.path.join(old, "view-game.html"), "w") as page:
            page.write("<!DOCTYPE html>\n")
        title = APP_NAME + " Uninstall"
        asked = through_pages(wine, probe, uninstaller, title, lambda: not os.path.exists(uninstaller) and not subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", f"^{title}"], capture_output=True).stdout.strip(), answer)
        # It goes on from a copy of itself in the temporary folder.
        subprocess.run([wine.server, "-w"], env=wine.env, timeout=60)
        assert asked, "the uninstaller did not ask about the user data"
        assert "Local\\" + APP_NAME in asked and "Documents" in asked, f"the question: {asked}"
        print(f"asked: {asked.strip()}")
        if answer == 7:
            assert sorted(os.listdir(data)) == kept, f"No left {sorted(os.listdir(data))} of {kept}"
            assert os.path.exists(os.path.join(old, "view-game.html")), "No removed the earlier page"
        else:
            assert not os.path.exists(data), f"Yes left {os.listdir(data)}"
            assert not os.path.exists(old), "Yes left the earlier version's page"
        assert not os.path.exists(folder), f"left in the folder: {files_under(folder)}"


def main():
    setup, probe, bin_dir, zip_path = sys.argv[1:5]
    if not setup:
        print("skipped: makensis is not installed (Debian package nsis)")
        return SKIP

    def checks(wine, games):
        subprocess.run([os.path.join(HERE, "..", "host", "win32", "wine_run.sh"), "cmd", "/c", "exit"],
                       capture_output=True, timeout=300)
        # No menu entries of the host's desktop for what Wine installs.
        wine.env["WINEDLLOVERRIDES"] += ";winemenubuilder.exe=d"
        # Its checks wait for the session to end with the last program (wineserver -w).
        wine.start_x(hold_session=False)
        check(setup, probe, bin_dir, zip_path, wine)

    return run_wine_test("brelo-setup-", ww.Wine, ww.wine_program(), checks,
                         cleanup=lambda wine: remove_install(wine, os.environ["WINEPREFIX"]))


if __name__ == "__main__":
    sys.exit(main())
