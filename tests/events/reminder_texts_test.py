"""Every special event of the calendar brings the texts of the reminders that the game plans for it:

    reminder_texts_test.py BUNDLES CALENDAR

A reminder whose texts are missing is never shown. The keys hold the event's bundle id.
"""
import json
import pathlib
import sys

KEYS = {
    "special_event_staged_default": ["notification.title", "notification.description"],
    "special_event_marathon": ["notification.stage.title", "notification.stage.description",
                               "notification.stage.next.title", "notification.stage.next.description"],
}


def main(bundles, calendar):
    faults = []
    entries = [entry for file in sorted(calendar.glob("*.json"))
               for entry in json.loads(file.read_text("utf-8")).get("entries", [])]
    events = [entry for entry in entries if entry["type"] in KEYS]
    assert events, "The calendar holds no special event"
    for entry in events:
        bundle = entry["bundle"]
        lines = json.loads((bundles / bundle / "locales.json").read_text("utf-8"))["en"].split("\r\n")
        texts = dict(line.split("=", 1) for line in lines if "=" in line)
        for key in KEYS[entry["type"]]:
            full = f"special.event.{bundle}.{key}"
            if not texts.get(full, "").strip():
                faults.append(f"{bundle}: no text for {full}")
    print(*faults, sep="\n")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])))
