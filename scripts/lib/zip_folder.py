"""Zips a folder the same way on every machine: zip_folder.py OUT.zip FOLDER

Run from FOLDER's parent. Every file under FOLDER goes in, in sorted order, dated at
SOURCE_DATE_EPOCH (UTC), with Unix permissions that depend only on whether the file is
executable, and nothing else of the machine's: no owner, no extra time stamps, no folder entries.
"""
import os
import sys
import time
import zipfile


def main():
    out, folder = sys.argv[1], sys.argv[2]
    date = time.gmtime(int(os.environ["SOURCE_DATE_EPOCH"]))[:6]
    paths = sorted(os.path.join(root, name).replace(os.sep, "/")
                   for root, _, names in os.walk(folder) for name in names)
    with zipfile.ZipFile(out, "w") as archive:
        for path in paths:
            entry = zipfile.ZipInfo(path, date)
            entry.create_system = 3  # Unix, so that the permissions below are read
            entry.external_attr = (0o100755 if os.access(path, os.X_OK) else 0o100644) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as data:
                archive.writestr(entry, data.read(), compresslevel=9)


main()
