"""Keeps assets/bundles/ out of what the game ships.

A bundle is downloaded, never shipped: the build target `bundles` zips each folder for the local services.
"""

CLAIMS = ["bundles"]


def build(source, output):
    pass
