#!/usr/bin/env python3
"""Runs .ci/run in a scratch copy of the repository whose build tools are fakes: each
fake logs its command line and fails when told to, so the tests see which steps the run
takes, that any failing step stops it with a failed status, and how the ThreadSanitizer
stage picks the programs it builds."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# One fake for every tool: logs "<tool> <args>"; fails when CI_FAKE_FAIL is part of that
# line; `ctest --show-only=json-v1` prints <scratch>/tests-<test dir>.json.
FAKE = r'''#!/usr/bin/env python3
import os, sys
tool = os.path.basename(sys.argv[0])
line = " ".join([tool] + sys.argv[1:])
with open(os.environ["CI_FAKE_LOG"], "a") as log:
    log.write(line + "\n")
fail = os.environ.get("CI_FAKE_FAIL")
if fail and fail in line:
    sys.exit(3)
if tool == "ctest" and "--show-only=json-v1" in sys.argv:
    test_dir = sys.argv[sys.argv.index("--test-dir") + 1]
    with open(os.path.join(os.environ["CI_FAKE_DIR"], "tests-" + test_dir + ".json")) as f:
        sys.stdout.write(f.read())
'''


def test_list(build, names_and_programs):
    return {"kind": "ctestInfo", "tests": [
        {"name": n, "command": [f"/scratch/{build}/{p}", f"--gtest_filter={n}"]}
        for n, p in names_and_programs]}


THREADED = [("QKWorkQueue.ThreadedPost", "test_qksdk"),
            ("HttpClientThreaded.Get", "test_kestle"),
            ("QKWorkQueue.ThreadedDrain", "test_qksdk")]


class CiRun(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="ci_run_test")
        self.addCleanup(shutil.rmtree, self.dir)
        os.makedirs(os.path.join(self.dir, ".ci"))
        shutil.copy(os.path.join(ROOT, ".ci", "run"), os.path.join(self.dir, ".ci", "run"))
        bin_dir = os.path.join(self.dir, "bin")
        os.makedirs(bin_dir)
        for tool in ("cmake", "ctest", "setup"):
            path = os.path.join(bin_dir, tool)
            with open(path, "w") as f:
                f.write(FAKE.replace("/usr/bin/env python3", sys.executable, 1))
            os.chmod(path, 0o755)
        os.makedirs(os.path.join(self.dir, "scripts"))
        with open(os.path.join(self.dir, "scripts", "setup"), "w") as f:
            f.write('exec "$(dirname "$0")/../bin/setup"\n')
        self.log = os.path.join(self.dir, "calls.log")
        self.env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"], CI_JOBS="2",
                        CI_FAKE_LOG=self.log, CI_FAKE_DIR=self.dir)
        self.write_tests("build-asan", THREADED)
        self.write_tests("build-tsan", THREADED)

    def write_tests(self, build, tests):
        with open(os.path.join(self.dir, f"tests-{build}.json"), "w") as f:
            json.dump(test_list(build, tests), f)

    def run_ci(self, fail=None):
        env = dict(self.env)
        if fail:
            env["CI_FAKE_FAIL"] = fail
        if os.path.exists(self.log):
            os.remove(self.log)
        r = subprocess.run(["bash", os.path.join(self.dir, ".ci", "run")], cwd=self.dir, env=env,
                           capture_output=True, text=True, timeout=120)
        with open(self.log) as f:
            calls = f.read().splitlines()
        return r, calls

    def test_a_failing_step_fails_the_run_and_nothing_runs_after_it(self):
        # The README's test command comes first, one step at a time; then each later stage.
        for fail, stage in [("setup", "setup"),
                            ("cmake -S . -B build -G Ninja", "main: configure"),
                            ("cmake --build build -j2", "main: build"),
                            ("ctest --test-dir build --output-on-failure", "main: tests"),
                            ("cmake --build build-asan", "asan+ubsan: build"),
                            ("ctest --test-dir build-asan", "asan+ubsan: tests"),
                            ("cmake --build build-tsan", "tsan: build"),
                            ("--output-on-failure -j2 -R Threaded", "tsan: tests"),
                            ("cmake --build build-fuzz", "fuzz: build")]:
            with self.subTest(fail=fail):
                r, calls = self.run_ci(fail)
                self.assertNotEqual(r.returncode, 0, r.stdout)
                self.assertIn(fail, calls[-1], "the run went on after the failing step")
                self.assertRegex(r.stdout, re.escape(stage) + r"\s+-\s+FAILED")
                self.assertIn("CI FAILED", r.stdout)

    def test_a_passing_run_times_every_stage_and_builds_only_the_threaded_programs(self):
        r, calls = self.run_ci()
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        for stage in ["setup", "main: build", "asan+ubsan: tests", "tsan: build", "fuzz: run"]:
            self.assertRegex(r.stdout, "== stage: " + re.escape(stage) + r" done in \d+\.\ds")
            self.assertRegex(r.stdout, r"\n   " + re.escape(stage) + r"\s+\d+\.\ds\s+\d+\.\ds cpu\n")
        self.assertIn("CI passed", r.stdout)
        self.assertIn("cmake --build build-tsan -j2 --target test_kestle test_qksdk", calls)
        self.assertIn("cmake --build build-fuzz -j2 --target hole_fuzz_all", calls)
        self.assertNotIn("cmake --build build-fuzz -j2", calls)

    def test_threaded_tests_missing_from_the_thread_sanitizer_build_fail_it(self):
        # A threaded test in a program the stage did not build shows up only in the
        # AddressSanitizer build's list.
        self.write_tests("build-asan", THREADED + [("Upload.ThreadedRetry", "test_services")])
        r, calls = self.run_ci()
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("cmake --build build-tsan -j2 --target test_kestle test_qksdk test_services", calls)
        self.assertIn("Upload.ThreadedRetry", r.stderr)
        self.assertRegex(r.stdout, r"tsan: build\s+-\s+FAILED")
        self.assertFalse(any("-R Threaded" in c and "--show-only" not in c for c in calls))


if __name__ == "__main__":
    unittest.main()
