#!/usr/bin/python3
"""Walks the main window of the program as a screen reader meets it, on the
desktop's accessibility bus (AT-SPI) under an X server of its own, and
prints for each of the four stages how many controls and pictures it shows
and how many of them have no name.

    dbus-run-session -- /usr/bin/python3 scripts/atspi-walk.py build/bin/velmora \
        "resources/seed/template/Family Page.qmt"

The page (a copy of it, saved under a name) is opened at start, so that the
send stage is reached without a question.

Needs Xvfb, xdotool, at-spi2-core and python3-pyatspi (measuring tools, not
needed to build or run the program). Each stage is reached by a click on its
place on the toolbar, so that any build of the program can be measured.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

# What a user can act on or type into.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE,
    pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_DOCUMENT_WEB, pyatspi.ROLE_DOCUMENT_FRAME,
}
TOOLBAR_SIZE = (620, 96)  # the toolbar picture, found by its size
STAGE_ZONE_WIDTH = 140   # each stage's click zone on the toolbar


def start_display():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    return xvfb, ":" + number.decode().strip()


def find_application(name, seconds=30):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and name in app.name.lower():
                return app
        time.sleep(0.5)
    return None


def main_frame(app):
    for window in app:
        if window is not None and window.getRole() == pyatspi.ROLE_FRAME and \
                window.getState().contains(pyatspi.STATE_SHOWING):
            return window
    return None


def find_toolbar(node):
    """The screen extents of the toolbar picture."""
    try:
        # By its size alone: builds differ in the role they give it.
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if (box.width, box.height) == TOOLBAR_SIZE:
            return box
        for child in node:
            if child is not None:
                box = find_toolbar(child)
                if box:
                    return box
    except Exception:
        pass
    return None


def walk(node, found, pictures):
    try:
        state = node.getState()
        if not state.contains(pyatspi.STATE_SHOWING):
            return
        role = node.getRole()
        if role == pyatspi.ROLE_IMAGE:
            pictures.append(node.name or "")
        if role in CONTROL_ROLES or state.contains(pyatspi.STATE_FOCUSABLE):
            # A list's items are counted with the list: they say their text.
            if role != pyatspi.ROLE_LIST_ITEM or not node.parent or node.parent.getRole() != pyatspi.ROLE_LIST:
                found.append((node.getRoleName(), node.name or ""))
        for child in node:
            if child is not None:
                walk(child, found, pictures)
    except Exception:
        pass


def main():
    program = os.path.abspath(sys.argv[1])
    xvfb, display = start_display()
    home = tempfile.mkdtemp()
    page = os.path.join(home, "Family.qmp")
    shutil.copyfile(sys.argv[2], page)
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_ACCESSIBILITY="1", QTWEBENGINE_DISABLE_SANDBOX="1",
               QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox", HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, "config"))
    os.environ["DISPLAY"] = display
    app_process = subprocess.Popen([program, page], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        app = find_application("velmora")
        frame = None
        deadline = time.time() + 30
        while app and not frame and time.time() < deadline:
            frame = main_frame(app)
            time.sleep(0.5)
        if not frame:
            print("the program's window did not come up on the accessibility bus")
            return 1
        time.sleep(2)
        toolbar = find_toolbar(frame)
        if not toolbar:
            print("the toolbar picture was not found")
            return 1
        print("stage  controls  unnamed  pictures  unnamed  unnamed controls (role)")
        for stage in range(4):
            # Inside the zone: the send zone ends at 480, short of its full width.
            x = toolbar.x + stage * STAGE_ZONE_WIDTH + 50
            y = toolbar.y + 80
            subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env)
            time.sleep(4)
            found, pictures = [], []
            walk(main_frame(app), found, pictures)
            unnamed = [role for role, name in found if not name.strip()]
            blank = [name for name in pictures if not name.strip()]
            print(f"{stage:5}  {len(found):8}  {len(unnamed):7}  {len(pictures):8}  {len(blank):7}  "
                  f"{', '.join(sorted(set(unnamed)))}")
            if os.environ.get("WALK_LIST"):
                print("       " + "; ".join(f"{role} {name!r}" for role, name in found))
        return 0
    finally:
        app_process.kill()
        xvfb.kill()


if __name__ == "__main__":
    sys.exit(main())
