"""Fixtures of the package's tests: the sample dictionary the build puts
beside the library, the built host to hold answers to, and small
dictionaries compiled by vokadic-build.

CTest sets VOKADIC_TEXT_LIBRARY, VOKADIC_SAMPLE_DIR, VOKADIC_HOST_PROGRAM
and VOKADIC_BUILD_PROGRAM (tests/python/CMakeLists.txt)."""

import os
import subprocess

import pytest


def _needed(name):
    value = os.environ.get(name)
    if not value:
        pytest.skip(f"{name} is not set (run the tests through CTest)")
    return value


@pytest.fixture(scope="session")
def sample_dir():
    return _needed("VOKADIC_SAMPLE_DIR")


@pytest.fixture(scope="session")
def host_program():
    return _needed("VOKADIC_HOST_PROGRAM")


@pytest.fixture(scope="session")
def compile_dictionary(tmp_path_factory):
    """compile_dictionary(source_text) -> a folder holding its data files."""
    build = _needed("VOKADIC_BUILD_PROGRAM")

    def compile_(source):
        folder = tmp_path_factory.mktemp("dictionary")
        path = folder / "source.vokadic"
        path.write_text(source, encoding="utf-8")
        subprocess.run([build, "--quiet", "-o", str(folder), str(path)], check=True)
        return str(folder)

    return compile_


@pytest.fixture(autouse=True)
def isolated(monkeypatch, tmp_path):
    """The user's own dictionary settings and cache stay out of every test."""
    monkeypatch.delenv("VOKADIC_DICT", raising=False)
    for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"):
        monkeypatch.setenv(name, str(tmp_path / name.lower()))
