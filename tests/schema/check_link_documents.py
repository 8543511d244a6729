#!/usr/bin/python3
"""Checks the link's JSON against docs/schema (JSON Schema draft 2020-12, Debian's
python3-jsonschema): every schema itself, then every datagram a capture folder holds. The
player kit writes such a folder when VELMORA_LINK_CAPTURE names it: one file of sent messages
and one of received documents per process, one JSON text a line. Received documents must also
keep the member order each schema lists under "x-velmora-key-order".

usage: check_link_documents.py SCHEMA_DIR CAPTURE_DIR
"""
import collections
import json
import pathlib
import sys

import jsonschema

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


def main():
    schema_dir, capture_dir = map(pathlib.Path, sys.argv[1:3])
    schemas, validators = load_validators(schema_dir)
    seen, faults = check_capture(capture_dir, schemas, validators)
    for kind, count in sorted(seen.items()):
        print("%6d %s" % (count, kind))
    # A check of nothing passes nothing: the tests exchange every kind of document.
    required = ["sent " + kind for kind in ("discover", "monitor", "start", "poll", "reference")] + \
               ["received " + kind for kind in OUTBOUND]
    faults.extend("no %s document was captured" % kind for kind in required if not seen[kind])
    for fault in faults[:50]:
        print(fault)
    print("%d documents, %d faults" % (sum(seen.values()), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
