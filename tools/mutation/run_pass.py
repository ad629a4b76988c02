#!/usr/bin/env python3
"""A mutation pass: small faults put into the code one at a time, each built
and run against the tests of its area, to see which of them the tests catch.

The faults are data (mutants.json beside this file): the file, its exact old
text (found exactly once), the new text and the area. The pass runs on a
scratch copy of one fixed commit, made with git archive, so work landing on
main meanwhile changes nothing and the worktree is never touched. Each fault
is put in, the area's targets are rebuilt, the area's tests run until one
fails (killed) or all pass (survived), and the file's own bytes are put back.

    tools/mutation/run_pass.py --commit main            # the whole pass
    tools/mutation/run_pass.py --commit main --only F6,X1

A survivor judged equivalent (the same output for every input) carries its
reason in mutants.json ("equivalent": "...") and is counted as such; one judged
a real fault no test here can show carries a "note".
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import time
from collections import OrderedDict

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD_TIMEOUT = 900


def default_signals():
    # A pass started in the background (nohup, &) inherits ignored SIGINT and
    # SIGHUP; the tests that interrupt the tool need them as they normally are.
    for number in (signal.SIGINT, signal.SIGHUP, signal.SIGQUIT, signal.SIGTERM):
        signal.signal(number, signal.SIG_DFL)


def run(cmd, cwd, log, timeout):
    """Runs cmd, its output appended to log; returns 'ok', 'failed' or 'timeout'."""
    with open(log, "a") as out:
        out.write("$ " + " ".join(cmd) + "\n")
        out.flush()
        try:
            result = subprocess.run(cmd, cwd=cwd, stdout=out, stderr=subprocess.STDOUT, timeout=timeout,
                                    preexec_fn=default_signals)
        except subprocess.TimeoutExpired:
            out.write("(timed out after %d s)\n" % timeout)
            return "timeout"
    return "ok" if result.returncode == 0 else "failed"


def prepare_scratch(repo, commit, scratch, jobs, targets):
    source = os.path.join(scratch, "src")
    stamp = os.path.join(scratch, "commit")
    if not (os.path.exists(stamp) and open(stamp).read().strip() == commit):
        if os.path.exists(scratch):
            shutil.rmtree(scratch)
        os.makedirs(source)
        archive = subprocess.Popen(["git", "-C", repo, "archive", commit], stdout=subprocess.PIPE)
        subprocess.run(["tar", "-x", "-C", source], stdin=archive.stdout, check=True)
        if archive.wait() != 0:
            sys.exit("git archive %s failed" % commit)
        with open(stamp, "w") as f:
            f.write(commit + "\n")
    build = os.path.join(source, "build", "native")
    if not os.path.exists(os.path.join(build, "build.ninja")):
        subprocess.run(["cmake", "--preset", "native"], cwd=source, check=True, stdout=subprocess.DEVNULL)
    print("building %s at %s ..." % (", ".join(targets), commit[:12]), flush=True)
    subprocess.run(["cmake", "--build", build, "-j%d" % jobs, "--target"] + targets, check=True,
                   stdout=subprocess.DEVNULL)
    return source, build


def check_mutants(source, mutants):
    problems = []
    for m in mutants:
        path = os.path.join(source, m["file"])
        if not os.path.exists(path):
            problems.append("%s: no file %s" % (m["id"], m["file"]))
            continue
        count = open(path, encoding="utf-8").read().count(m["old"])
        if count != 1:
            problems.append("%s: the old text occurs %d times in %s" % (m["id"], count, m["file"]))
    if problems:
        sys.exit("\n".join(problems))


def run_suite(suite, build, log, timeout):
    """The suite's commands in order; the first that fails is named."""
    for cmd in suite["commands"]:
        program = cmd[0] if cmd[0] == "ctest" else os.path.join(build, cmd[0])
        outcome = run([program] + cmd[1:], build, log, timeout)
        if outcome != "ok":
            return outcome, os.path.basename(cmd[0])
    return "ok", ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--commit", default="main", help="the commit the pass runs on (default main)")
    parser.add_argument("--scratch", help="scratch folder (default /tmp/miniview-mutation-COMMIT)")
    parser.add_argument("--mutants", default=os.path.join(HERE, "mutants.json"))
    parser.add_argument("--only", help="comma-separated mutant ids")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--timeout", type=int, default=300, help="seconds for each test command")
    args = parser.parse_args()

    repo = subprocess.run(["git", "-C", HERE, "rev-parse", "--show-toplevel"], check=True, capture_output=True,
                          text=True).stdout.strip()
    commit = subprocess.run(["git", "-C", repo, "rev-parse", args.commit + "^{commit}"], check=True,
                            capture_output=True, text=True).stdout.strip()
    scratch = args.scratch or "/tmp/miniview-mutation-" + commit[:12]
    data = json.load(open(args.mutants))
    suites, areas, mutants = data["suites"], data["areas"], data["mutants"]
    if args.only:
        wanted = set(args.only.split(","))
        mutants = [m for m in mutants if m["id"] in wanted]
        if len(mutants) != len(wanted):
            sys.exit("unknown ids: %s" % ", ".join(sorted(wanted - {m["id"] for m in mutants})))
    used = OrderedDict((areas[m["area"]], suites[areas[m["area"]]]) for m in mutants)
    targets = sorted({t for s in used.values() for t in s["targets"]})

    started = time.time()
    source, build = prepare_scratch(repo, commit, scratch, args.jobs, targets)
    check_mutants(source, mutants)
    logs = os.path.join(scratch, "logs")
    os.makedirs(logs, exist_ok=True)

    # A pass over a tree whose tests fail measures nothing.
    for name, suite in used.items():
        log = os.path.join(logs, "baseline-%s.log" % name)
        open(log, "w").close()
        outcome, where = run_suite(suite, build, log, args.timeout)
        if outcome != "ok":
            sys.exit("the %s tests fail without any mutant (%s, see %s)" % (name, where, log))
    print("baseline green (%.0f s)" % (time.time() - started), flush=True)

    results = []
    for m in mutants:
        suite = suites[areas[m["area"]]]
        path = os.path.join(source, m["file"])
        original = open(path, "rb").read()
        log = os.path.join(logs, m["id"] + ".log")
        open(log, "w").close()
        began = time.time()
        try:
            text = original.decode("utf-8")
            with open(path, "wb") as f:
                f.write(text.replace(m["old"], m["new"], 1).encode("utf-8"))
            built = run(["cmake", "--build", build, "-j%d" % args.jobs, "--target"] + suite["targets"], build, log,
                        BUILD_TIMEOUT)
            if built != "ok":
                status, by = "does not build", ""
            else:
                outcome, by = run_suite(suite, build, log, args.timeout)
                status = "survived" if outcome == "ok" else "killed"
                if outcome == "timeout":
                    by += " (timeout)"
        finally:
            with open(path, "wb") as f:
                f.write(original)
        if status == "survived" and m.get("equivalent"):
            status = "equivalent"
        results.append({"id": m["id"], "area": m["area"], "status": status, "by": by,
                        "seconds": round(time.time() - began, 1), "what": m["what"]})
        print("%-4s %-14s %-28s %5.1fs  %s" % (m["id"], status, by, time.time() - began, m["what"]), flush=True)

    # Leave the scratch build as the commit is.
    subprocess.run(["cmake", "--build", build, "-j%d" % args.jobs, "--target"] + targets, stdout=subprocess.DEVNULL)

    with open(os.path.join(scratch, "results.json"), "w") as f:
        json.dump({"commit": commit, "seconds": round(time.time() - started), "results": results}, f, indent=1)
    print("\ncommit %s, %d mutants, %.1f minutes" % (commit, len(results), (time.time() - started) / 60))
    print("%-32s %6s %8s %10s %6s" % ("area", "killed", "survived", "equivalent", "build"))
    for area in OrderedDict((m["area"], None) for m in mutants):
        rows = [r for r in results if r["area"] == area]
        count = lambda s: sum(1 for r in rows if r["status"] == s)
        print("%-32s %6d %8d %10d %6d" % (area, count("killed"), count("survived"), count("equivalent"),
                                          count("does not build")))
    notes = {m["id"]: m.get("note") for m in mutants}
    survivors = [r for r in results if r["status"] == "survived"]
    for r in survivors:
        print("survived %s: %s" % (r["id"], notes[r["id"]] or "not judged"))
    print("results in " + os.path.join(scratch, "results.json"))


if __name__ == "__main__":
    main()
