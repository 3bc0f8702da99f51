"""`playtest --offline` reaches nothing: offline_test.py PLAYTEST

Every address of the game's configuration is pointed, by the data folder's own servers-config.json, at a listener on a
free port, which counts the connections that come to it. A campaign and a monkey with --offline open none; the same start
without it opens some, so the listener is where the game would go.
"""
import pathlib
import re
import socket
import subprocess
import sys
import tempfile
import threading
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
PLAYTEST = sys.argv.pop(1) if len(sys.argv) > 1 else str(ROOT / "build/release/bin/playtest")


class Listener:
    def __init__(self):
        self.socket = socket.socket()
        self.socket.bind(("127.0.0.1", 0))
        self.socket.listen(64)
        self.socket.settimeout(0.1)
        self.port = self.socket.getsockname()[1]
        self.connections = 0
        self.stopping = False
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        while not self.stopping:
            try:
                connection, _ = self.socket.accept()
            except socket.timeout:
                continue
            self.connections += 1
            connection.close()

    def stop(self):
        self.stopping = True
        self.thread.join()
        self.socket.close()


class Offline(unittest.TestCase):
    def setUp(self):
        self.listener = Listener()
        self.addCleanup(self.listener.stop)
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        shipped = (ROOT / "assets/Data/servers-config_harrowmire.json").read_text()
        self.config = re.sub(r"127\.0\.0\.1:\d+", f"127.0.0.1:{self.listener.port}", shipped)
        self.assertNotEqual(self.config, shipped)

    def data_dir(self, name):
        folder = pathlib.Path(self.folder.name) / name
        folder.mkdir()
        (folder / "servers-config.json").write_text(self.config)
        return str(folder)

    def play(self, *arguments, check=True):
        result = subprocess.run([PLAYTEST, *arguments], capture_output=True, text=True, timeout=600)
        if check:
            self.assertEqual(result.returncode, 0, result.stderr[-3000:])

    def test_an_offline_run_opens_no_connection(self):
        self.play("campaign", "--offline", "--data-dir", self.data_dir("campaign"), "--levels", "3")
        self.play("monkey", "--offline", "--data-dir", self.data_dir("monkey"), "--seed", "5", "--minutes", "2")
        self.assertEqual(self.listener.connections, 0)

    def test_the_same_start_with_services_reaches_the_listener(self):
        # The services hosted here are left unheard, so the run's errors are no matter.
        self.play("campaign", "--data-dir", self.data_dir("online"), "--levels", "3", check=False)
        self.assertGreater(self.listener.connections, 0)


if __name__ == "__main__":
    unittest.main()
