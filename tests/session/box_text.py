#!/usr/bin/python3
"""The program as a screen reader's user sees it, for layout_x11_test.sh, over
the buses that script starts (through the AT-SPI client library):
  box      waits for the program's message box, prints its texts a line each
           and presses its OK button;
  running  waits until a search runs ("Show figure numbers" is hidden then);
  idle     waits until no search runs."""

import argparse
import os
import sys

# Nothing is written into the source tree: no compiled copy of the module.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_client  # noqa: E402
import pyatspi  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("what", choices=["box", "running", "idle"])
    args = parser.parse_args()
    app = atspi_client.find_app(args.pid)
    if args.what == "box":
        for text in atspi_client.dismiss_box(app):
            print(text)
        return 0
    numbers = atspi_client.need(app, pyatspi.ROLE_CHECK_BOX, "Show figure numbers")
    running = args.what == "running"
    atspi_client.wait_for(lambda: atspi_client.showing(numbers) != running,
                          "a search to " + ("start" if running else "end"), timeout=30)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except atspi_client.Failed as error:
        print(error, file=sys.stderr)
        sys.exit(1)
