"""A one-line progress display on a terminal; silent otherwise."""

import sys
import time


class Progress:
    def __init__(self, stream=sys.stderr):
        self._stream = stream
        self._live = stream.isatty()
        self._label = ""
        self._shown = 0.0

    def step(self, label):
        self._finish_line()
        self._label = label
        if self._live:
            self._stream.write(f"  {label} ...")
            self._stream.flush()

    def update(self, done, total):
        now = time.monotonic()
        if not self._live or (now - self._shown < 0.1 and done < total):
            return
        self._shown = now
        percent = 100 * done // max(total, 1)
        self._stream.write(f"\r  {self._label} ... {percent:3d}%")
        self._stream.flush()

    def _finish_line(self):
        if self._live and self._label:
            self._stream.write(f"\r  {self._label} ... done\n")
            self._stream.flush()

    def close(self):
        self._finish_line()
        self._label = ""
