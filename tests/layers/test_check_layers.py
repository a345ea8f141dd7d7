#!/usr/bin/env python3
"""The layer check finds what breaks the order and nothing else."""
import pathlib
import runpy
import sys
import tempfile
import types
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_layers.py"
check_layers = types.SimpleNamespace(**runpy.run_path(str(SCRIPT)))


def tree_with(files):
    """A src/ tree of the given {relative path: text} files."""
    root = tempfile.TemporaryDirectory()
    for name, text in files.items():
        path = pathlib.Path(root.name) / "src" / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    return root


class CheckLayers(unittest.TestCase):
    CASES = [
        # (file, its text, how many problems)
        ("store/search.cc", '#include "platform/platform.h"\n#include "store/format.h"\n', 0),
        ("browse/page.cc", '#include "lookup/buffers.h"\n#include "vokadic.h"\n', 0),
        ("engine/engine.cc", '#include "browse/browse.h"\n', 0),
        ("store/search.cc", '#include "engine/engine_state.h"\n', 1),
        ("platform/posix/loader.cc", '#include "engine/engine_state.h"\n', 1),
        ("browse/neighbour.cc", '  #  include "engine/translate_query.h"\n', 1),
        ("morphology/headword.h", '#include "lookup/buffers.h"\n#include "browse/browse.h"\n', 2),
        ("writer/install.cc", '#include "lookup/chinese.h"\n', 1),
        # The system is reached through platform/ only.
        ("lookup/phrase.cc", "#include <unistd.h>\n#include <cstring>\n", 1),
        ("store/data_file.cc", "#include <sys/stat.h>\n", 1),
        ("platform/posix/file.cc", "#include <sys/stat.h>\n#include <unistd.h>\n", 0),
        # Commented-out and quoted text is no include.
        ("store/records.cc", '// #include "engine/engine_state.h"\n', 0),
    ]

    def test_cases(self):
        for name, text, expected in self.CASES:
            with self.subTest(name=name, text=text):
                root = tree_with({name: text})
                problems = check_layers.check_tree(root.name)
                self.assertEqual(len(problems), expected, problems)
                for problem in problems:
                    self.assertIn(name, problem)
                root.cleanup()

    def test_a_folder_outside_the_order_is_reported(self):
        root = tree_with({"network/socket.cc": "\n"})
        problems = check_layers.check_tree(root.name)
        self.assertEqual(len(problems), 1)
        self.assertIn("network", problems[0])
        root.cleanup()

    def test_exit_status(self):
        good = tree_with({"store/a.cc": '#include "platform/platform.h"\n'})
        bad = tree_with({"store/a.cc": '#include "browse/browse.h"\n'})
        self.assertEqual(check_layers.main(["check_layers.py", good.name]), 0)
        self.assertEqual(check_layers.main(["check_layers.py", bad.name]), 1)
        self.assertEqual(check_layers.main(["check_layers.py", good.name + "/none"]), 1)
        good.cleanup()
        bad.cleanup()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
