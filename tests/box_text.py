#!/usr/bin/python3
"""Waits for the program's message box, prints its texts a line each and
presses its OK button, as a screen reader's user would; through the AT-SPI
client library, on the buses layout_x11_test.sh starts."""

import argparse
import os
import sys

# Nothing is written into the source tree: no compiled copy of the module.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_client  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    args = parser.parse_args()
    app = atspi_client.find_app(args.pid)
    for text in atspi_client.dismiss_box(app):
        print(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
