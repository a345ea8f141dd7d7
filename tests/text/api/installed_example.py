#!/usr/bin/env python3
"""The C example of docs/library.md against an installed tree: installs
the build into a scratch prefix, compiles the example through pkg-config
(and a CMake project through find_package(vokadic)), runs it and holds
its output to what the page shows; imports the installed Python package; checks that the library exports its
C interface and nothing else.

    installed_example.py --source REPO --build BUILD_DIR
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

EXAMPLE = re.compile(r"<!-- example: (\S+) -->\n```c\n(.*?)```", re.S)
OUTPUT = re.compile(r"<!-- output: (\S+) (.*?) -->\n```text\n(.*?)```", re.S)
EXPORTED = re.compile(r"^vokadic_text_\w+$")
CMAKE_PROJECT = """cmake_minimum_required(VERSION 3.20)
project(consumer C)
find_package(vokadic REQUIRED)
add_executable(lookup lookup.c)
target_link_libraries(lookup PRIVATE vokadic::text)
"""


def run(command, **kwargs):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300, **kwargs)
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({done.returncode}):\n{done.stdout.decode('utf-8', 'replace')}")
    return done.stdout.decode("utf-8")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    args = parser.parse_args()
    with open(os.path.join(args.source, "docs", "library.md"), encoding="utf-8") as page:
        text = page.read()
    examples = dict(EXAMPLE.findall(text))
    outputs = OUTPUT.findall(text)
    if "lookup.c" not in examples or not outputs:
        sys.exit("docs/library.md lacks its marked example or output")

    with tempfile.TemporaryDirectory(prefix="vokadic-installed-") as scratch:
        prefix = os.path.join(scratch, "prefix")
        run(["cmake", "--install", args.build, "--prefix", prefix])
        libdir = next(os.path.join(prefix, d) for d in ("lib", "lib64")
                      if os.path.isdir(os.path.join(prefix, d, "pkgconfig")))
        source = os.path.join(scratch, "lookup.c")
        with open(source, "w", encoding="utf-8") as out:
            out.write(examples["lookup.c"])

        environment = dict(os.environ, PKG_CONFIG_PATH=os.path.join(libdir, "pkgconfig"))
        flags = run(["pkg-config", "--cflags", "--libs", "vokadic-text"], env=environment).split()
        program = os.path.join(scratch, "lookup")
        run(["cc", "-std=c99", "-Wall", "-Werror", source, "-o", program, f"-Wl,-rpath,{libdir}"] + flags)

        # find_package(vokadic) and vokadic::text, as a CMake project links it.
        project = os.path.join(scratch, "consumer")
        os.makedirs(project)
        shutil.copy(source, project)
        with open(os.path.join(project, "CMakeLists.txt"), "w", encoding="utf-8") as out:
            out.write(CMAKE_PROJECT)
        run(["cmake", "-S", project, "-B", os.path.join(project, "build"), f"-DCMAKE_PREFIX_PATH={prefix}",
             f"-DCMAKE_BUILD_RPATH={libdir}"])
        run(["cmake", "--build", os.path.join(project, "build")])

        # The tests' own settings stay out: the example opens the dictionary
        # beside the library, whatever the user has chosen.
        isolated = {k: v for k, v in os.environ.items() if k != "VOKADIC_DICT" and not k.startswith("XDG_")}
        isolated.update(HOME=scratch)
        for binary in (program, os.path.join(project, "build", "lookup")):
            for name, words, shown in outputs:
                got = run([binary, words], env=isolated)
                if got != shown:
                    sys.exit(f"{binary} {words!r} printed:\n{got}\nthe page shows:\n{shown}")

        # The Python package as cmake --install put it, finding the library
        # it was installed with, nothing set.
        packages = os.path.join(prefix, "lib", "python3", "dist-packages")
        bare = {k: v for k, v in isolated.items() if k != "VOKADIC_TEXT_LIBRARY"}
        bare.update(PYTHONPATH=packages)
        got = run([sys.executable, "-c", "import vokadic; d = vokadic.Dictionary(cache=False); "
                   "print(d.folders[0], d.lookup('Take off your coat').headword)"], env=bare, cwd=scratch)
        if got != f"{os.path.realpath(libdir)} take off\n" and got != f"{libdir} take off\n":
            sys.exit(f"the installed Python package answered:\n{got}")

        symbols = run(["nm", "-D", "--defined-only", os.path.join(libdir, "libvokadic-text.so.1")]).split("\n")
        names = [line.split()[-1].split("@")[0] for line in symbols if line.strip()]
        strays = [name for name in names if not EXPORTED.match(name) and name != "VOKADIC_TEXT_1"]
        if strays:
            sys.exit("libvokadic-text exports more than its interface: " + ", ".join(strays[:20]))
    print("the installed example builds (pkg-config, CMake), answers as shown; exports are the interface's")


if __name__ == "__main__":
    main()
