#!/usr/bin/env python3
"""Installs the Python package from the tree into a virtual environment
in the build folder, as a user would offline (pip install
--no-build-isolation, Debian's setuptools seen through
--system-site-packages), then runs its pytest suite there over this
build's library and sample dictionary.

    run_package_tests.py --python PYTHON --source REPO --venv DIR
                         --library LIB --sample DIR --host PROGRAM --build-program PROGRAM
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    parser = argparse.ArgumentParser()
    for name in ("python", "source", "venv", "library", "sample", "host", "build-program"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()

    shutil.rmtree(args.venv, ignore_errors=True)
    subprocess.run([args.python, "-m", "venv", "--system-site-packages", args.venv], check=True)
    python = os.path.join(args.venv, "bin", "python")
    for module in ("pytest", "setuptools"):
        if subprocess.run([python, "-c", f"import {module}"], stderr=subprocess.DEVNULL).returncode != 0:
            print(f"{module} is missing for {args.python}: scripts/install-deps.sh installs it")
            return 1
    # A copy of the package, so that the build leaves nothing in the tree.
    with tempfile.TemporaryDirectory(prefix="vokadic-python-") as scratch:
        package = os.path.join(scratch, "python")
        shutil.copytree(os.path.join(args.source, "python"), package,
                        ignore=shutil.ignore_patterns("build", "*.egg-info", "__pycache__"))
        subprocess.run([python, "-m", "pip", "install", "--quiet", "--no-build-isolation", "--no-index",
                        "--no-deps", package], check=True)
    environment = dict(os.environ, VOKADIC_TEXT_LIBRARY=args.library, VOKADIC_SAMPLE_DIR=args.sample,
                       VOKADIC_HOST_PROGRAM=args.host, VOKADIC_BUILD_PROGRAM=args.build_program)
    # Run from outside the tree, so that the installed package is the one imported.
    tests = os.path.join(args.source, "python", "tests")
    return subprocess.run([python, "-m", "pytest", "-q", "-p", "no:cacheprovider", tests],
                          cwd=args.venv, env=environment).returncode


if __name__ == "__main__":
    sys.exit(main())
