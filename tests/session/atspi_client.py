#!/usr/bin/python3
"""The window as a screen reader sees it, through the AT-SPI client library
(pyatspi). Run by atspi_test.sh, which starts the program, its buses and the
X server; each check named on the command line runs in order, on the one
running program."""

import argparse
import statistics
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

WINDOW_TITLE = "Parcelot  Versiom 3.0"


class Failed(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failed(what)


def pump(seconds=0.0):
    """Delivers the events that have arrived, for at least `seconds`."""
    end = time.monotonic() + seconds
    ctx = GLib.MainContext.default()
    while True:
        while ctx.pending():
            ctx.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.005)


def wait_for(condition, what, timeout=10.0):
    end = time.monotonic() + timeout
    while True:
        pump()
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise Failed("timed out waiting for " + what)
        time.sleep(0.02)


def find_app(pid):
    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == pid:
                return app
        return None

    app = wait_for(look, "the program on the accessibility bus", timeout=20)
    # Every answer fresh from the program, never from the library's cache.
    app.set_cache_mask(Atspi.Cache.NONE)
    return app


def gone(error):
    """The object asked about no longer exists in the program."""
    return "No such object path" in str(error)


def find(root, role, name=None):
    def match(acc):
        return acc is not None and acc.getRole() == role and (name is None or acc.name == name)

    # The tree may change while it is walked: a closing box takes its
    # children with it between our asking for them and for their role.
    try:
        if match(root):
            return root
        count = root.childCount
    except GLib.Error as error:
        if gone(error):
            return None
        raise
    for i in range(count):
        try:
            child = root.getChildAtIndex(i)
            if child is None or child.getRole() == pyatspi.ROLE_TABLE_CELL:
                continue
        except GLib.Error as error:
            if gone(error):
                continue
            raise
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def need(root, role, name=None):
    acc = find(root, role, name)
    check(acc is not None, f"no {pyatspi.Role(role)} named {name!r}")
    return acc


def do_action(acc, action_name):
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check(action_name in names, f"{acc.name!r} offers {names}, not {action_name!r}")
    check(action.doAction(names.index(action_name)), f"{action_name} on {acc.name!r} refused")


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def checked(acc):
    return acc.getState().contains(pyatspi.STATE_CHECKED)


def cell_names(table):
    t = table.queryTable()
    return [[t.getAccessibleAt(r, c).name for c in range(6)] for r in range(6)]


def log_text(app):
    text = need(app, pyatspi.ROLE_TEXT, "Step log").queryText()
    return text.getText(0, -1)


def set_speed(app, value):
    slider = need(app, pyatspi.ROLE_SLIDER, "Animate speed").queryValue()
    slider.currentValue = value
    wait_for(lambda: slider.currentValue == value, f"the slider at {value}")


class Events:
    """What the program told tools, in order of arrival."""

    def __init__(self, *kinds):
        self.seen = []
        self._kinds = kinds
        for kind in kinds:
            pyatspi.Registry.registerEventListener(self._on, kind)

    def _on(self, event):
        try:
            source = event.source
            self.seen.append((event.type, source.getRole(), source.name, event.detail1,
                              event.any_data))
        except GLib.Error:
            pass

    def close(self):
        for kind in self._kinds:
            pyatspi.Registry.deregisterEventListener(self._on, kind)


def result_box(app):
    for role in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
        box = find(app, role)
        try:
            if box is not None and showing(box):
                return box
        except GLib.Error as error:
            if not gone(error):
                raise
    return None


def dismiss_box(app):
    box = wait_for(lambda: result_box(app), "the result box", timeout=60)
    message = [box.getChildAtIndex(i).name for i in range(box.childCount)]
    do_action(need(box, pyatspi.ROLE_PUSH_BUTTON, "OK"), "Press")
    wait_for(lambda: result_box(app) is None, "the result box to close")
    return message


def keys(*names):
    """Real key presses through the X server, to the program's window."""
    window = subprocess.run(["xdotool", "search", "--name", "^" + WINDOW_TITLE + "$"],
                            check=True, capture_output=True, text=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        pump(0.05)


# --- the checks -------------------------------------------------------------


def check_table(app):
    table = need(app, pyatspi.ROLE_TABLE, "Board")
    t = table.queryTable()
    check((t.nRows, t.nColumns) == (6, 6), f"board is {t.nRows} x {t.nColumns}")
    check(table.childCount == 36, f"board has {table.childCount} cells")
    names = cell_names(table)
    check(names[0][0] == "Row 0, column 0, figure 0: empty", names[0][0])
    check(names[2][3].startswith("Row 2, column 3, figure "), names[2][3])
    for r, c in ((0, 0), (2, 3), (5, 5)):
        cell = t.getAccessibleAt(r, c)
        check(cell.getRole() == pyatspi.ROLE_TABLE_CELL, f"cell {r},{c} role {cell.getRoleName()}")
        index = t.getIndexAt(r, c)
        check(cell.getIndexInParent() == index, f"cell {r},{c} index {cell.getIndexInParent()}")
        check((t.getRowAtIndex(index), t.getColumnAtIndex(index)) == (r, c),
              f"cell {r},{c} placed at {t.getRowAtIndex(index)},{t.getColumnAtIndex(index)}")
        row_header, column_header = t.getRowHeader(r), t.getColumnHeader(c)
        check(row_header is not None and row_header.name == f"Row {r}",
              f"row {r}'s header {row_header and row_header.name!r}")
        check(column_header is not None and column_header.name == f"Column {c}",
              f"column {c}'s header {column_header and column_header.name!r}")


def focused_cell(table):
    t = table.queryTable()
    found = [t.getAccessibleAt(r, c).name for r in range(6) for c in range(6)
             if t.getAccessibleAt(r, c).getState().contains(pyatspi.STATE_FOCUSED)]
    return found


def check_current(app):
    table = need(app, pyatspi.ROLE_TABLE, "Board")
    events = Events("focus:", "object:state-changed:focused")
    # The grid has the focus at start; each step is a real key press.
    steps = [
        (["Right", "Right", "Down"], "Row 1, column 2"),
        (["ctrl+End"], "Row 5, column 5"),
        (["Home"], "Row 5, column 0"),
        (["Up", "Left"], "Row 4, column 0"),  # the left edge holds
        (["End"], "Row 4, column 5"),
        (["Prior"], "Row 0, column 5"),
        (["Next"], "Row 5, column 5"),
        (["ctrl+Home"], "Row 0, column 0"),
    ]
    for presses, place in steps:
        events.seen.clear()
        keys(*presses)
        wait_for(lambda: any(e[0].startswith("focus") and e[2].startswith(place + ",")
                             for e in events.seen),
                 f"a focus event on {place} after {presses}")
        now = focused_cell(table)
        check(len(now) == 1 and now[0].startswith(place + ", figure "),
              f"after {presses} the focused cells are {now}")
    # Tab leaves the board for the next control, as before.
    events.seen.clear()
    keys("Tab")
    box = need(app, pyatspi.ROLE_CHECK_BOX, "Show figure numbers")
    wait_for(lambda: box.getState().contains(pyatspi.STATE_FOCUSED), "Tab to the check box")
    check(focused_cell(table) == [], "a cell stays focused after Tab")
    keys("shift+Tab")
    wait_for(lambda: len(focused_cell(table)) == 1, "the current cell back after shift+Tab")
    check(focused_cell(table)[0].startswith("Row 0, column 0,"), str(focused_cell(table)))
    events.close()


def check_toggle(app):
    animate = need(app, pyatspi.ROLE_CHECK_BOX, "Animate solving progress")
    numbers = need(app, pyatspi.ROLE_CHECK_BOX, "Show figure numbers")
    speed = need(app, pyatspi.ROLE_FRAME, "Animation speed")
    check(checked(animate) and showing(speed), "animation on with its speed controls at start")
    do_action(animate, "Toggle")
    wait_for(lambda: not checked(animate) and not showing(speed),
             "the speed controls to hide when Toggle unticks the box")
    do_action(animate, "Toggle")
    wait_for(lambda: checked(animate) and showing(speed), "the speed controls back")

    # A solved board, then "Show figure numbers" ticked by Toggle rebuilds it.
    table = need(app, pyatspi.ROLE_TABLE, "Board")
    set_speed(app, 1000)
    do_action(need(app, pyatspi.ROLE_PUSH_BUTTON, "Solve it (Forward trial guesses)"), "Press")
    dismiss_box(app)
    stars = sum(name.endswith(": star") for row in cell_names(table) for name in row)
    check(stars == 6, f"{stars} stars after the run")
    do_action(numbers, "Toggle")
    wait_for(lambda: checked(numbers), "the tick")
    wait_for(lambda: all(name.endswith(": empty") for row in cell_names(table) for name in row),
             "the board rebuilt without stars")
    do_action(numbers, "Toggle")
    wait_for(lambda: not checked(numbers), "the tick gone")


def slow_run_requests(app, seconds, strict):
    """Requests made while a run at the slow end waits in its pauses: their
    times in milliseconds. Strict: every answer must be right."""
    table = need(app, pyatspi.ROLE_TABLE, "Board")
    log = need(app, pyatspi.ROLE_TEXT, "Step log")
    numbers = need(app, pyatspi.ROLE_CHECK_BOX, "Show figure numbers")
    set_speed(app, 0)
    do_action(need(app, pyatspi.ROLE_PUSH_BUTTON, "Solve it (Forward trial guesses)"), "Press")
    # The log still holds the last run's lines until this one starts: the
    # box hides in the same step that empties the log, so only once it is
    # hidden is any text this run's.
    wait_for(lambda: not showing(numbers), "the run to start")
    wait_for(lambda: log.queryText().characterCount > 0, "the run's first log line")
    times = []
    wrong = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        answers = []
        for ask in (lambda: table.queryTable().nRows, lambda: table.getChildAtIndex(0).name,
                    lambda: log.queryText().characterCount):
            start = time.monotonic()
            try:
                answers.append(ask())
            except GLib.Error as error:
                answers.append(error)
            times.append((time.monotonic() - start) * 1000)
        rows, name, length = answers
        if rows != 6 or not str(name).startswith("Row 0, column 0") or \
                not isinstance(length, int) or length <= 0:
            wrong.append(answers)
        time.sleep(0.03)
    if strict:
        check(not wrong, f"{len(wrong)} of {len(times)} answers wrong during the pauses, "
                         f"first {wrong[:1]}")
    return times, numbers


def stop_slow_run(app):
    log = need(app, pyatspi.ROLE_TEXT, "Step log")
    do_action(need(app, pyatspi.ROLE_PUSH_BUTTON, "Start over"), "Press")
    wait_for(lambda: log.queryText().characterCount == 0, "Start over to empty the log")
    numbers = need(app, pyatspi.ROLE_CHECK_BOX, "Show figure numbers")
    wait_for(lambda: showing(numbers), "the run to end after Start over")


def report_times(times):
    times = sorted(times)
    print(f"requests during 1000 ms pauses: {len(times)}, median {statistics.median(times):.1f} ms, "
          f"90th percentile {times[int(len(times) * 0.9)]:.1f} ms, max {times[-1]:.1f} ms")


def check_pause(app):
    times, numbers = slow_run_requests(app, 2.5, strict=True)
    report_times(times)
    # A tool's Toggle of the hidden box during the run changes nothing.
    do_action(numbers, "Toggle")
    pump(0.3)
    check(not checked(numbers), "the hidden box took a tick during the run")
    stop_slow_run(app)
    check(not checked(numbers), "the hidden box's tick came back after the run")
    check(result_box(app) is None, "a box after Start over")


def bench_pause(app):
    # Long client time-outs, so that a slow answer is measured, not lost.
    Atspi.set_timeout(5000, 15000)
    times, _ = slow_run_requests(app, 6.0, strict=False)
    report_times(times)
    stop_slow_run(app)


def check_order(app):
    """At the fast end: when the result box shows, the final board and every
    log line, the summary included, have been told."""
    table = need(app, pyatspi.ROLE_TABLE, "Board")
    set_speed(app, 1000)
    told = {name.split(":")[0]: name for row in cell_names(table) for name in row}
    events = Events("object:property-change:accessible-name", "object:text-changed:insert",
                    "object:state-changed:showing", "window:create")
    do_action(need(app, pyatspi.ROLE_PUSH_BUTTON, "Solve it (Forward trial guesses)"), "Press")

    def box_event():
        for i, (kind, role, _name, detail, _data) in enumerate(events.seen):
            if role in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT) and (
                    kind == "window:create" or detail == 1):
                return i + 1
        return None

    at = wait_for(box_event, "the result box's event", timeout=60)
    before = events.seen[:at - 1]
    events.close()
    inserted = "".join(str(data) for kind, role, _n, _d, data in before
                       if kind.startswith("object:text-changed:insert"))
    for kind, role, name, _d, _data in before:
        if kind.startswith("object:property-change:accessible-name") and \
                role == pyatspi.ROLE_TABLE_CELL:
            told[name.split(":")[0]] = name
    dismiss_box(app)
    final = {name.split(":")[0]: name for row in cell_names(table) for name in row}
    late = sorted(place for place in final if told.get(place) != final[place])
    check(not late, f"cells told only after the box: {late[:4]}")
    check("Solved after" in inserted, "the summary line was told only after the box")
    check("Solved after" in log_text(app), "no summary line in the log")


def check_reasoning(app):
    """Ctrl+R: each step's cells named as what it rests on and what it
    concludes, its sentence in the log's insertions, all told as they come;
    the box, and the solved board named star and no star."""
    table = need(app, pyatspi.ROLE_TABLE, "Board")
    set_speed(app, 600)
    events = Events("object:property-change:accessible-name", "object:text-changed:insert")
    keys("ctrl+r")
    message = dismiss_box(app)
    check("We have a solution!" in message, f"the box says {message}")
    heard = list(events.seen)
    events.close()
    names = [name for kind, role, name, _d, _data in heard
             if kind.startswith("object:property-change:accessible-name") and role == pyatspi.ROLE_TABLE_CELL]
    inserted = "".join(str(data) for kind, _r, _n, _d, data in heard
                       if kind.startswith("object:text-changed:insert"))
    check(any(n.endswith("; the step concludes it") for n in names), "no cell told as concluded")
    check(any(n.endswith("; the step rests on it") for n in names), "no cell told as rested on")
    check("Row 5, column 2, figure 5: star; the step concludes it" in names,
          "the star of row 5 was not told as concluded")
    check("Row 2 has one cell left for the star it needs: a star at row 2, column 5." in inserted,
          "a step's sentence was not told")
    check("Solved by reasoning, grade " in inserted, "the summary line was not told")
    final = [name for row in cell_names(table) for name in row]
    check(sum(n.endswith(": star") for n in final) == 6, "six stars named at the end")
    check(sum(n.endswith(": no star") for n in final) == 30, "every other cell named no star")


class EventCount:
    """A listening tool that takes what a screen reader takes and only counts
    it, so that the program's side of the traffic is what is measured."""

    KINDS = ("object:text-changed", "object:text-caret-moved", "object:property-change",
             "object:state-changed", "object:children-changed", "object:value-changed",
             "object:active-descendant-changed", "window:", "focus:")

    def __init__(self):
        self.count = 0
        self.box = False
        for kind in self.KINDS:
            pyatspi.Registry.registerEventListener(self._on, kind)

    def _on(self, event):
        self.count += 1
        # The box's arrival, without asking the program anything meanwhile.
        if event.type.startswith("window:create") or (
                event.type.startswith("object:state-changed:showing") and event.detail1 == 1):
            try:
                self.box = self.box or event.source.getRole() in (pyatspi.ROLE_DIALOG,
                                                                  pyatspi.ROLE_ALERT)
            except GLib.Error:
                pass

    def close(self):
        for kind in self.KINDS:
            pyatspi.Registry.deregisterEventListener(self._on, kind)


def bench_fast(app, runs=5):
    """The reverse run at the fast end with a tool listening: the run's own
    time (its summary line) and the time from the press to the box."""
    Atspi.set_timeout(5000, 15000)
    set_speed(app, 1000)
    events = EventCount()
    button = need(app, pyatspi.ROLE_PUSH_BUTTON, "Solve it (Reverse trial guesses)")
    seconds, to_box = [], []
    for _ in range(runs):
        events.box = False
        start = time.monotonic()
        do_action(button, "Press")
        wait_for(lambda: events.box, "the result box", timeout=120)
        to_box.append(time.monotonic() - start)
        dismiss_box(app)
        summary = log_text(app).strip().split("\n")[-1]
        seconds.append(float(summary.split(" in ")[1].split()[0].replace(",", ".")))
        pump(0.5)
    events.close()
    print(f"reverse run at the fast end, tool listening, {runs} runs: summary time median "
          f"{statistics.median(seconds) * 1000:.1f} ms ({', '.join(f'{s * 1000:.0f}' for s in seconds)}), "
          f"press to box median {statistics.median(to_box) * 1000:.1f} ms ({', '.join(f'{s * 1000:.0f}' for s in to_box)}); "
          f"{events.count} events heard")


def read_layout(path):
    """A layout table: its figure numbers (0 up) row by row, and its stars."""
    stars, rows = 1, []
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if "star" in line.lower():
            stars = int(line.split()[0])
            continue
        rows.append([int(n) - 1 for n in line.replace(",", " ").split()])
    return rows, stars


LAYOUT = None


def check_sized(app):
    """The board of the layout the program was started on, cell by cell,
    and its current cell under real keys."""
    figures, _ = LAYOUT
    n = len(figures)
    table = need(app, pyatspi.ROLE_TABLE, "Board")
    t = table.queryTable()
    check((t.nRows, t.nColumns) == (n, n), f"board is {t.nRows} x {t.nColumns}")
    check(table.childCount == n * n, f"board has {table.childCount} cells")
    for r in range(n):
        for c in range(n):
            name = t.getAccessibleAt(r, c).name
            want = f"Row {r}, column {c}, figure {figures[r][c]}: empty"
            check(name == want, f"cell {r},{c} is {name!r}, not {want!r}")
    last = t.getAccessibleAt(n - 1, n - 1)
    index = t.getIndexAt(n - 1, n - 1)
    check(index == n * n - 1 and last.getIndexInParent() == index, f"the last cell at {index}")
    check(t.getRowHeader(n - 1).name == f"Row {n - 1}", "the last row's header")
    check(t.getColumnHeader(n - 1).name == f"Column {n - 1}", "the last column's header")
    events = Events("focus:", "object:state-changed:focused")
    for presses, place in ((["ctrl+End"], f"Row {n - 1}, column {n - 1}"),
                           (["Home"], f"Row {n - 1}, column 0"),
                           (["Prior", "Right"], "Row 0, column 1")):
        events.seen.clear()
        keys(*presses)
        wait_for(lambda: any(e[0].startswith("focus") and e[2].startswith(place + ",")
                             for e in events.seen),
                 f"a focus event on {place} after {presses}")
    events.close()


def check_sized_solve(app):
    """The board solved without animation: its cells name a solution."""
    figures, stars = LAYOUT
    n = len(figures)
    table = need(app, pyatspi.ROLE_TABLE, "Board")
    animate = need(app, pyatspi.ROLE_CHECK_BOX, "Animate solving progress")
    do_action(animate, "Toggle")
    wait_for(lambda: not checked(animate), "animation off")
    do_action(need(app, pyatspi.ROLE_PUSH_BUTTON, "Solve it (Forward trial guesses)"), "Press")
    message = dismiss_box(app)
    check("We have a solution!" in message, f"the box says {message}")
    t = table.queryTable()
    placed = [(r, c) for r in range(n) for c in range(n)
              if t.getAccessibleAt(r, c).name.endswith(": star")]
    check(len(placed) == n * stars, f"{len(placed)} stars named")
    for count in ([sum(1 for r, _ in placed if r == i) for i in range(n)],
                  [sum(1 for _, c in placed if c == i) for i in range(n)],
                  [sum(1 for r, c in placed if figures[r][c] == i) for i in range(n)]):
        check(all(k == stars for k in count), f"stars per row, column or figure {count}")
    check(all(a == b or abs(a[0] - b[0]) > 1 or abs(a[1] - b[1]) > 1
              for a in placed for b in placed), "two stars touch")


def check_game(app):
    """A game from the keys alone, heard as a tool hears it: each mark in the
    current cell's name, the hint in the log, on its cells and in the board's
    description."""
    table = need(app, pyatspi.ROLE_TABLE, "Board")
    t = table.queryTable()
    events = Events("object:property-change:accessible-name", "object:text-changed:insert")

    def heard_name(place, heard):
        """The cell's new name, heard: its state (": star") at the end, or a note in it."""
        return any(kind.startswith("object:property-change:accessible-name") and
                   name.startswith(place + ",") and
                   (name.endswith(heard) if heard.startswith(":") else heard in name)
                   for kind, _role, name, _d, _data in events.seen)

    def heard_text(text):
        return any(kind.startswith("object:text-changed:insert") and text in str(data)
                   for kind, _role, _name, _d, data in events.seen)

    keys("ctrl+Home", "ctrl+g")
    wait_for(lambda: heard_text("Your game"), "the game's first line")
    for ending in (": star", ": no star", ": empty"):
        events.seen.clear()
        keys("space")
        wait_for(lambda: heard_name("Row 0, column 0", ending),
                 f"row 0, column 0 heard as {ending!r}")
    check(t.getAccessibleAt(0, 0).name.endswith(": empty"), t.getAccessibleAt(0, 0).name)
    # A star, and its neighbour's: the mistake is heard on both.
    events.seen.clear()
    keys("space", "Right", "Down", "space")
    wait_for(lambda: heard_text("Mistake: The stars at row 0, column 0 and row 1, column 1 touch"),
             "the mistake in the log")
    wait_for(lambda: heard_name("Row 1, column 1", "mistake: touches another star"),
             "the mistake on the cell")
    keys("ctrl+z", "ctrl+z")
    wait_for(lambda: heard_text("Mistake gone: "), "the mistake's end in the log")
    # The hint: its sentence, its cells, the board's description.
    events.seen.clear()
    keys("h")
    wait_for(lambda: heard_text("Hint: "), "the hint in the log")
    wait_for(lambda: any(kind.startswith("object:property-change:accessible-name") and
                         "the hint " in name for kind, _r, name, _d, _data in events.seen),
             "a cell of the hint")
    check("Hint: " in table.description, f"the board's description: {table.description!r}")
    events.seen.clear()
    keys("h")
    wait_for(lambda: heard_text("Hint applied: "), "the hint applied")
    events.close()
    do_action(need(app, pyatspi.ROLE_PUSH_BUTTON, "Start over"), "Press")
    wait_for(lambda: "Hint" not in table.description, "the game's end")


CHECKS = {
    "sized": check_sized,
    "sized-solve": check_sized_solve,
    "table": check_table,
    "current": check_current,
    "toggle": check_toggle,
    "pause": check_pause,
    "order": check_order,
    "reasoning": check_reasoning,
    "game": check_game,
    "bench-pause": bench_pause,
    "bench-fast": bench_fast,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--layout", help="the layout table the program was started on")
    parser.add_argument("checks", nargs="+", choices=sorted(CHECKS))
    args = parser.parse_args()
    global LAYOUT
    if args.layout:
        LAYOUT = read_layout(args.layout)
    app = find_app(args.pid)
    need(app, pyatspi.ROLE_TABLE, "Board")
    failed = 0
    for name in args.checks:
        try:
            CHECKS[name](app)
            print(f"PASS {name}")
        except (Failed, GLib.Error) as error:
            print(f"FAIL {name}: {error}")
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
