"""Calls into the ORTH library, and the handles a ``with`` block closes."""

import threading

from . import _library

# The library keeps process-wide state that nothing guards: every call into
# it goes through this lock, so sessions may be used from several threads.
engine_lock = threading.RLock()


def call(name, *arguments):
    with engine_lock:
        return getattr(_library.library(), name)(*arguments)


class Closing:
    """A handle closed by a ``with`` block, or when it is collected."""

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def __del__(self):
        try:
            self.close()
        except Exception:
            pass
