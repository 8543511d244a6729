#!/usr/bin/python3
"""Checks the link's JSON against docs/schema (JSON Schema draft 2020-12, Debian's
python3-jsonschema): every schema itself, then every datagram a capture folder holds. The
player kit writes such a folder when VELMORA_LINK_CAPTURE names it: one file of sent messages
and one of received documents per process, one JSON text a line. Received documents must also
keep the member order each schema lists under "x-velmora-key-order".

usage: check_link_documents.py SCHEMA_DIR CAPTURE_DIR
           what a run of tests captured, whatever it was; a capture of nothing skips
       check_link_documents.py SCHEMA_DIR --whole-exchange COMMAND...
           runs COMMAND, which must exchange every kind of message and answer with the plug-in,
           capturing into a folder of its own; each kind must be there
"""
import collections
import json
import os
import pathlib
import subprocess
import sys
import tempfile

import jsonschema

SKIPPED = 77  # ctest's SKIP_RETURN_CODE for the tests
EXCHANGE_DEADLINE_S = 300

ORDER = "x-velmora-key-order"
INBOUND = ("discover", "monitor", "start", "poll", "cancel", "reference")
OUTBOUND = ("status", "hello", "error")


def strict_json(text):
    """The text as a strict parser reads it: no NaN or Infinity, members in order."""
    def refuse(constant):
        raise ValueError("not JSON: " + constant)
    return json.loads(text, object_pairs_hook=collections.OrderedDict, parse_constant=refuse)


def load_validators(schema_dir):
    schemas = {path.name.split(".")[0]: json.loads(path.read_text(encoding="utf-8"), object_pairs_hook=collections.OrderedDict)
               for path in sorted(schema_dir.glob("*.schema.json"))}
    store = {schema["$id"]: schema for schema in schemas.values()}
    validators = {}
    for name, schema in schemas.items():
        jsonschema.Draft202012Validator.check_schema(schema)
        resolver = jsonschema.RefResolver.from_schema(schema, store=store)
        validators[name] = jsonschema.Draft202012Validator(schema, resolver=resolver)
    return schemas, validators


def key_orders(schema, schemas):
    """The member orders the schema of an outbound document promises: its own and its result's."""
    document = schemas["status"]["$defs"]
    if schema is schemas["error"]:
        return schema[ORDER], None
    return document["document"][ORDER], document["result"][ORDER]


def order_faults(document, schema, schemas):
    own, result = key_orders(schema, schemas)
    faults = []
    if list(document.keys()) != own:
        faults.append("members out of order: %s" % list(document.keys()))
    if result and isinstance(document.get("result"), dict) and list(document["result"].keys()) != result:
        faults.append("result members out of order: %s" % list(document["result"].keys()))
    return faults


def check_capture(capture_dir, schemas, validators):
    seen = collections.Counter()
    faults = []
    for path in sorted(capture_dir.glob("*.jsonl")):
        direction = "sent" if path.name.endswith("-sent.jsonl") else "received"
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            where = "%s:%d" % (path.name, number)
            try:
                document = strict_json(line)
            except ValueError as error:
                faults.append("%s: %s: %s" % (where, error, line))
                continue
            kind = document.get("type") if isinstance(document, dict) else None
            expected = INBOUND if direction == "sent" else OUTBOUND
            if kind not in expected:
                faults.append("%s: no %s document of a known type: %s" % (where, direction, line))
                continue
            seen[direction + " " + kind] += 1
            for error in validators[kind].iter_errors(document):
                faults.append("%s: %s at /%s: %s" % (where, error.message[:300], "/".join(map(str, error.absolute_path)), line))
            if direction == "received":
                faults.extend("%s: %s" % (where, fault) for fault in order_faults(document, schemas[kind], schemas))
    return seen, faults


def report(seen, faults):
    for kind, count in sorted(seen.items()):
        print("%6d %s" % (count, kind))
    for fault in faults[:50]:
        print(fault)
    print("%d documents, %d faults" % (sum(seen.values()), len(faults)))
    return 1 if faults else 0


def check_what_was_captured(schema_dir, capture_dir):
    seen, faults = check_capture(capture_dir, *load_validators(schema_dir))
    if not seen and not faults:
        # In CI every check must run: there, a capture of nothing fails.
        print("no test of this run exchanged a document with the plug-in: nothing to check")
        return 1 if os.environ.get("CI") == "true" else SKIPPED
    return report(seen, faults)


def check_a_whole_exchange(schema_dir, command):
    with tempfile.TemporaryDirectory(prefix="velmora-link-capture-") as capture_dir:
        try:
            ran = subprocess.run(command, env=dict(os.environ, VELMORA_LINK_CAPTURE=capture_dir), check=False, timeout=EXCHANGE_DEADLINE_S)
        except subprocess.TimeoutExpired:
            print("the exchange did not finish within %d s: %s" % (EXCHANGE_DEADLINE_S, " ".join(command)))
            return 1
        if ran.returncode != 0:
            print("the exchange failed (exit code %d): %s" % (ran.returncode, " ".join(command)))
            return 1
        seen, faults = check_capture(pathlib.Path(capture_dir), *load_validators(schema_dir))
    # A check of nothing passes nothing: the exchange holds every kind.
    required = ["sent " + kind for kind in INBOUND] + ["received " + kind for kind in OUTBOUND]
    faults.extend("no %s document was captured" % kind for kind in required if not seen[kind])
    return report(seen, faults)


def main():
    if len(sys.argv) > 3 and sys.argv[2] == "--whole-exchange":
        return check_a_whole_exchange(pathlib.Path(sys.argv[1]), sys.argv[3:])
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    return check_what_was_captured(*map(pathlib.Path, sys.argv[1:3]))


if __name__ == "__main__":
    sys.exit(main())
