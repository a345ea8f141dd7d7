"""Finding a data file that an npm package ships, in an npm folder."""

import os


def find_package_file(folder, relatives):
    """The first of the relative paths (package/path...) under the folder's
    node_modules, or under the folder itself; None when there is none."""
    for relative in relatives:
        for base in (os.path.join(folder, "node_modules"), folder):
            path = os.path.join(base, relative)
            if os.path.isfile(path):
                return path
    return None
