#!/usr/bin/python3
"""Starts xscreensaver-settings, picks a display mode in its list and opens
its settings panel, and prints what GTK shows through the accessibility bus
(AT-SPI), a line "role<TAB>name" each: `list<TAB>NAME` for every display
mode listed, `main<TAB>...` for the main window once the mode is picked,
`panel<TAB>...` for the panel's widgets (`panel<TAB>text<TAB>...` with a
text field's contents), `preview<TAB>PID` once the live preview of PROGRAM
has started. Runs in a session bus of its own (dbus-run-session), where GTK
finds the accessibility bus.
    settings_panel.py NAME PROGRAM LOG"""
import re
import subprocess
import sys
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi  # noqa: E402

name, program, log = sys.argv[1], sys.argv[2], sys.argv[3]


def nodes(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from nodes(child)


def poll(what, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = what()
        except gi.repository.GLib.Error:
            found = None
        if found:
            return found
        time.sleep(0.2)
    sys.exit(f"settings_panel: no {what.__doc__} within {seconds} s")


def application():
    """xscreensaver-settings on the accessibility bus"""
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == 'xscreensaver-settings':
            return app


def describe(node):
    role = node.get_role_name()
    if role == 'text':
        return f'text\t{Atspi.Text.get_text(node, 0, -1)}'
    return f'{role}\t{node.get_name()}'


settings = subprocess.Popen(['xscreensaver-settings', '--debug'], stdout=open(log, 'w'), stderr=subprocess.STDOUT)
try:
    app = poll(application)

    def table():
        """list of display modes"""
        for node in nodes(app):
            if node.get_role_name() == 'table' and node.get_child_count() > 100:
                return node

    cells = [cell for cell in (lambda t: [t.get_child_at_index(i) for i in range(t.get_child_count())])(poll(table))
             if cell is not None and cell.get_role_name() == 'table cell']
    for cell in cells:
        if cell.get_name():
            print(f'list\t{cell.get_name()}')
    picked = [cell for cell in cells if cell.get_name() == name]
    if not picked:
        sys.exit(0)
    # GTK's tree view moves its cursor, and so the selection, to a cell
    # given the focus.
    picked[0].grab_focus()

    def heading():
        """heading of the picked mode in the main window"""
        for node in nodes(app.get_child_at_index(0)):
            if node.get_role_name() == 'label' and node.get_name().startswith(name):
                return node
    poll(heading)
    for node in nodes(app.get_child_at_index(0)):
        if node.get_role_name() == 'label':
            print(f'main\t{describe(node)}')

    def button():
        """Settings... button"""
        for node in nodes(app):
            if node.get_role_name() == 'push button' and node.get_name() == 'Settings...':
                return node
    poll(button).do_action(0)

    def panel():
        """settings panel"""
        for i in range(app.get_child_count()):
            window = app.get_child_at_index(i)
            if window is not None and window.get_role_name() == 'dialog' and name in window.get_name():
                return window
    for node in nodes(poll(panel)):
        print(f'panel\t{describe(node)}')

    def preview():
        """live preview (xscreensaver-settings --debug saying it forked the program)"""
        with open(log) as lines:
            return re.search(rf'forked ([0-9]+) \({re.escape(program)}\)', lines.read())
    print(f'preview\t{poll(preview).group(1)}')
finally:
    settings.terminate()
    settings.wait(10)
