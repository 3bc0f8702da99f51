"""A bundle whose files changed raises its version, or the games that cached it keep the old copy:

    bundle_versions_test.py BUNDLES_DIR CALENDAR_DIR RECORD_FILE

RECORD_FILE holds, for each bundle, the version it was last published under and a digest of its files. A bundle that
changed under the same version fails, and so does one that is not recorded yet. With HARROWMIRE_RECORD=1 the file is
written anew from what is there now: commit it with the raised versions.
"""
import hashlib
import json
import os
import pathlib
import sys


def digest(folder):
    """Of each file's path and bytes, as git names them, so that the record can be made from any revision."""
    lines = []
    for file in sorted(path for path in folder.rglob("*") if path.is_file()):
        data = file.read_bytes()
        blob = hashlib.sha1(b"blob %d\0" % len(data) + data).hexdigest()
        lines.append(f"{file.relative_to(folder).as_posix()} {blob}\n")
    return hashlib.sha256("".join(lines).encode()).hexdigest()


def calendar_versions(calendar):
    versions = {}
    for file in sorted(calendar.glob("*.json")):
        for row in json.loads(file.read_text("utf-8")).get("entries", []):
            if "bundle" in row:
                versions[row["bundle"]] = max(versions.get(row["bundle"], 0), row.get("version", 1))
    return versions


def main(bundles, calendar, record_file):
    versions = calendar_versions(calendar)
    now = {folder.name: {"version": versions.get(folder.name, 1), "digest": digest(folder)}
           for folder in sorted(bundles.iterdir()) if folder.is_dir()}
    if os.environ.get("HARROWMIRE_RECORD") == "1":
        record_file.write_text(json.dumps(now, indent=2, sort_keys=True) + "\n", "utf-8")
        return 0

    recorded = json.loads(record_file.read_text("utf-8")) if record_file.exists() else {}
    faults = []
    for bundle, current in now.items():
        before = recorded.get(bundle)
        if before is None:
            faults.append(f"{bundle}: not recorded yet")
        elif current["version"] < before["version"]:
            faults.append(f"{bundle}: version {current['version']} is below the published {before['version']}")
        elif current["digest"] != before["digest"] and current["version"] == before["version"]:
            faults.append(f"{bundle}: its files changed under version {current['version']}; raise it in the calendar")
    for fault in faults:
        print(fault)
    if faults:
        print("Then record: HARROWMIRE_RECORD=1 python3 " + " ".join(sys.argv))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*map(pathlib.Path, sys.argv[1:4])))
