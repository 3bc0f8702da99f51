"""./play uses the local services on its port only when they keep its own data folder: services_on_port_test.py SERVICES

tools/services-on-port tells this data folder's services (0, and their process id), anything else that holds the port
(1, named on the standard error) and a port that nothing holds (2) apart.
"""
import pathlib
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
TOOL = ROOT / "tools/services-on-port"
SERVICES = sys.argv.pop(1) if len(sys.argv) > 1 else None
# Within what a loaded machine meets: the services open their file and their port in far less.
BOUND_SECONDS = 60


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def ask(port, services_dir):
    return subprocess.run([str(TOOL), str(port), str(services_dir)], capture_output=True, text=True, timeout=60)


@unittest.skipUnless(SERVICES, "give the path of harrowmire-services")
class ServicesOnPort(unittest.TestCase):
    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="services-on-port-"))
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.ours, self.theirs = self.folder / "a" / "services", self.folder / "b" / "services"
        for folder in (self.ours, self.theirs):
            folder.mkdir(parents=True)
        self.port = free_port()
        self.services = subprocess.Popen(
            [SERVICES, "--data-dir", str(self.ours), "--port", str(self.port), "--push-port", "-1"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop, self.services)
        deadline = time.monotonic() + BOUND_SECONDS
        while ask(self.port, self.ours).returncode == 2:
            self.assertIsNone(self.services.poll(), "the services ended")
            self.assertLess(time.monotonic(), deadline, "the services did not listen")
            time.sleep(0.05)

    @staticmethod
    def stop(process):
        process.terminate()
        process.wait(timeout=BOUND_SECONDS)

    def test_this_folders_services_are_told_by_their_process(self):
        answer = ask(self.port, self.ours)
        self.assertEqual((answer.returncode, answer.stdout.strip()), (0, str(self.services.pid)), answer.stderr)

    def test_another_folders_services_are_named_and_not_used(self):
        answer = ask(self.port, self.theirs)
        self.assertEqual(answer.returncode, 1)
        self.assertEqual(answer.stdout, "")
        self.assertIn(f"the local services of another data folder (process {self.services.pid}, keeping "
                      f"{self.ours.resolve()})", answer.stderr)

    def test_another_program_is_named_and_a_free_port_is_told(self):
        with socket.socket() as other:
            other.bind(("127.0.0.1", 0))
            other.listen()
            answer = ask(other.getsockname()[1], self.ours)
        self.assertEqual(answer.returncode, 1)
        self.assertIn("python", answer.stderr)
        self.assertEqual(ask(free_port(), self.ours).returncode, 2)


if __name__ == "__main__":
    unittest.main()
