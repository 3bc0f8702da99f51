"""The gallery's shards take each of its pages once: gallery_shards_test.py PLAYTEST SHARDS

The suite runs the gallery as SHARDS tests side by side, each `playtest gallery --shard K/SHARDS`. Together they must
photograph and check every page that the whole gallery has, and no page twice.
"""
import collections
import subprocess
import sys

playtest, count = sys.argv[1], int(sys.argv[2])


def pages(*options):
    listed = subprocess.run([playtest, "gallery", "--list", "--offline", *options], check=True, capture_output=True,
                            text=True, timeout=120).stdout.split()
    assert listed, f"gallery {' '.join(options)} lists no page"
    return listed


everything = pages()
taken = collections.Counter(page for k in range(1, count + 1) for page in pages("--shard", f"{k}/{count}"))

faults = [f"{page} is taken by no shard" for page in everything if page not in taken]
faults += [f"{page} is taken by {n} shards" for page, n in taken.items() if n > 1]
faults += [f"{page} is no page of the gallery" for page in taken if page not in everything]
if len(set(everything)) != len(everything):
    faults.append("two pages have one name")
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
