"""A regular offer's badge tells what its new price takes off the old one, never more:

    offer_discounts_test.py BUNDLES_DIR BANK_FILE

Each variant of a regular offer's bundle names an old and a new product of the bank; its discount is the whole percent
that the new price saves, rounded down, so that a pack from 24.99 to 7.99 reads 68.
"""
import json
import math
import pathlib
import sys


def variants(node):
    if isinstance(node, dict):
        if "_discount" in node:
            yield node
        for value in node.values():
            yield from variants(value)
    elif isinstance(node, list):
        for value in node:
            yield from variants(value)


def main(bundles, bank_file):
    prices = {p["Id"]: p["USDPriceForStat"] for p in json.loads(bank_file.read_text("utf-8"))["InAppProductTemplates"]}
    faults, checked = [], 0
    for config in sorted(bundles.glob("ro_*/config.json")):
        for variant in variants(json.loads(config.read_text("utf-8"))):
            old, new = prices[variant["_oldProductId"]], prices[variant["_newProductId"]]
            saved = math.floor(round((old - new) / old * 100, 6))
            checked += 1
            if variant["_discount"] != saved:
                faults.append(f"{config.parent.name} {variant['_id']}: -{variant['_discount']}% for {old} to {new}, "
                              f"which saves {saved}%")
    if not checked:
        faults.append("no regular offer with a discount was found")
    print("\n".join(faults) or f"{checked} discounts match their prices")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])))
