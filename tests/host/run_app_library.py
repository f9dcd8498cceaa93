#!/usr/bin/env python3
"""The program loads its application library at run time from the "data" directory beside
itself. A copy of the program in a folder of the test's own, with each kind of bad library in
its "data" directory, must end with exit status 1 and "Failed to create view controller." on
standard error, and say why; with the real library there it must start and draw its first frame,
started from another working directory.

Usage: run_app_library.py APP_LIBRARY NO_ENTRY_LIBRARY OTHER_VERSION_LIBRARY
Environment: KAVRA_BIN (the program), KAVRA_SOURCE_DIR, KAVRA_TEST_WORK_DIR."""

import os
import shutil
import subprocess
import sys

import kavra_host as kh

APP_LIBRARY_NAME = "libapp.so"
FAILURE_LINE = "Failed to create view controller."


def place_program(s, name, library):
    """A folder holding a copy of the program and, unless library is None, a "data" directory
    with library (a path to link to, or bytes to write) as the application library."""
    folder = os.path.join(s.workdir, name)
    os.makedirs(folder)
    program = os.path.join(folder, "kavra")
    shutil.copy2(s.kavra, program)
    if library is not None:
        data = os.path.join(folder, "data")
        os.makedirs(data)
        target = os.path.join(data, APP_LIBRARY_NAME)
        if isinstance(library, bytes):
            with open(target, "wb") as f:
                f.write(library)
        else:
            os.symlink(os.path.abspath(library), target)
    return program


def start(s, program, args=()):
    env = s.client_env()
    env["HOME"] = s.workdir
    env.pop("KAVRA_ASSETS_DIR", None)
    return subprocess.run([program, "--exit-after-first-frame"] + list(args), env=env,
                          cwd=s.workdir, stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, errors="replace", timeout=60)


def bad_libraries(s, no_entry, other_version):
    cases = [
        # name, what sits in data/, the reason the program must give
        ("missing", None, "does not exist"),
        ("not-a-library", b"this is no shared object\n", "cannot be loaded"),
        ("no-entry", no_entry, "has no entry kavra_app_entry"),
        ("other-version", other_version, "has entry version 999"),
    ]
    for name, library, reason in cases:
        r = start(s, place_program(s, name, library))
        what = "%s: status %s\n---- stdout ----\n%s---- stderr ----\n%s" % (
            name, r.returncode, r.stdout, r.stderr)
        if r.returncode != 1:
            raise kh.Failure("expected exit status 1 for %s" % what)
        if FAILURE_LINE not in r.stderr.splitlines():
            raise kh.Failure("no %r on standard error for %s" % (FAILURE_LINE, what))
        if reason not in r.stderr or APP_LIBRARY_NAME not in r.stderr:
            raise kh.Failure("the reason %r is not on standard error for %s" % (reason, what))
        if "first-frame-ms" in r.stdout:
            raise kh.Failure("a frame was drawn without an application for %s" % what)
        kh.log("%s: status 1, %s" % (name, reason))


def real_library(s, app_library):
    closed = kh.free_port()
    r = start(s, place_program(s, "real", app_library),
              ["--rest-url", "http://127.0.0.1:%d/api/" % closed,
               "--live-url", "http://127.0.0.1:%d" % closed])
    if r.returncode != 0 or "first-frame-ms" not in r.stdout:
        raise kh.Failure("the program beside the real library failed (status %s):\n%s%s"
                         % (r.returncode, r.stdout, r.stderr))
    kh.log("real library: first frame, status 0")


def main():
    app_library, no_entry, other_version = sys.argv[1:4]

    def body(s):
        bad_libraries(s, no_entry, other_version)
        real_library(s, app_library)
    kh.run("app-library", body)


if __name__ == "__main__":
    main()
