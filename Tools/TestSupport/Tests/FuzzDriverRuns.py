#!/usr/bin/env python3
"""The sanitizer build's fuzz driver (Tools/TestSupport/FuzzDriver.cpp) over FuzzDriverTarget: a
fault one mutation away from a seed is found, its input written and named, and the written file
replays it; a run that finds nothing exits 0.

  FuzzDriverRuns.py FUZZ_DRIVER_TARGET"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None


class FuzzDriverRuns(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.seeds = os.path.join(self.folder.name, "seeds")
        self.findings = os.path.join(self.folder.name, "findings") + "/"
        os.makedirs(self.seeds)
        os.makedirs(self.findings)

    def tearDown(self):
        self.folder.cleanup()

    def run_driver(self, *arguments, timeout=120):
        return subprocess.run([PROGRAM, *arguments], cwd=self.folder.name, capture_output=True, text=True,
                              errors="replace", timeout=timeout)

    def seed(self, name, data):
        with open(os.path.join(self.seeds, name), "wb") as stream:
            stream.write(data)

    def assert_finds(self, seed, report, expected_prefix, returncode=None):
        self.seed("seed", seed)
        # Another seed, so that the splices have something to splice.
        self.seed("other", b"nothing to see here")
        fuzzed = self.run_driver("-max_total_time=60", "-seed=7", "-artifact_prefix=" + self.findings, self.seeds)
        output = fuzzed.stdout + fuzzed.stderr
        self.assertNotEqual(fuzzed.returncode, 0, output)
        if returncode is not None:
            self.assertEqual(fuzzed.returncode, returncode, output)
        self.assertIn(report, output)
        named = re.search(r"the failing input is written to (\S+); run it alone: (\S+) (\S+)", output)
        self.assertIsNotNone(named, output)
        written = named.group(1)
        self.assertEqual(named.group(3), written)
        self.assertEqual(os.listdir(self.findings), [os.path.basename(written)])
        with open(written, "rb") as stream:
            self.assertTrue(stream.read().startswith(expected_prefix))

        replayed = self.run_driver(written)
        output = replayed.stdout + replayed.stderr
        self.assertNotEqual(replayed.returncode, 0, output)
        if returncode is not None:
            self.assertEqual(replayed.returncode, returncode, output)
        self.assertIn(report, output)
        self.assertIn("the failing input is " + written, output)
        self.assertEqual(len(os.listdir(self.findings)), 1)

    def test_a_sanitizer_report_writes_the_mutated_input_that_caused_it(self):
        self.assert_finds(b"BUF!", "heap-buffer-overflow", b"BUG")

    def test_an_abort_writes_the_mutated_input_that_caused_it(self):
        self.assert_finds(b"ABRX", "", b"ABRT", returncode=-signal.SIGABRT)

    def test_a_failing_seed_is_named_as_it_is(self):
        self.seed("bad", b"BUG")
        fuzzed = self.run_driver("-max_total_time=5", "-artifact_prefix=" + self.findings, self.seeds)
        output = fuzzed.stdout + fuzzed.stderr
        self.assertNotEqual(fuzzed.returncode, 0, output)
        self.assertIn("the failing input is " + os.path.join(self.seeds, "bad"), output)
        self.assertEqual(os.listdir(self.findings), [])

    def test_an_input_that_runs_too_long_is_written_and_ends_the_run(self):
        self.seed("hang", b"HANG")
        hung = self.run_driver("-timeout=1", "-artifact_prefix=" + self.findings, self.seeds, timeout=30)
        output = hung.stdout + hung.stderr
        self.assertEqual(hung.returncode, 70, output)
        self.assertIn("an input ran longer than 1 s", output)
        self.assertIn("the failing input is " + os.path.join(self.seeds, "hang"), output)

    def test_a_clean_run_mutates_for_its_time_and_exits_zero(self):
        self.seed("hello", b"HELLO")
        os.makedirs(os.path.join(self.seeds, "more"))
        with open(os.path.join(self.seeds, "more", "world"), "wb") as stream:
            stream.write(b"WORLD")
        clean = self.run_driver("-max_total_time=1", "-artifact_prefix=" + self.findings, self.seeds)
        output = clean.stdout + clean.stderr
        self.assertEqual(clean.returncode, 0, output)
        counts = re.search(r"executions: (\d+) seeds and (\d+) mutations", output)
        self.assertIsNotNone(counts, output)
        self.assertEqual(counts.group(1), "2")
        self.assertGreater(int(counts.group(2)), 100)
        self.assertEqual(os.listdir(self.findings), [])

    def test_a_wrong_option_is_refused_before_anything_runs(self):
        refused = self.run_driver("-max_total_tme=1", self.seeds)
        self.assertEqual(refused.returncode, 2)
        self.assertIn("unknown option -max_total_tme=1", refused.stderr)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
