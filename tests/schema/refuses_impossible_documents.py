#!/usr/bin/python3
"""The status schema refuses documents the plug-in can never send: each case spoils a real
complete document (the example of docs/protocol.md) in one way the schema can state, and must be
refused; the document itself must pass.

usage: refuses_impossible_documents.py SCHEMA_DIR PROTOCOL_MD
"""
import copy
import pathlib
import re
import sys

from check_link_documents import load_validators, strict_json


def complete_document(protocol):
    """The plug-in's answer in the poll-complete example."""
    block = protocol.split("<!-- example poll-complete -->")[1].split("<!-- /example -->")[0]
    return strict_json(re.findall(r"```json\n(.*?)\n```", block, re.S)[1])


def spoiled(document, change):
    copy_of = copy.deepcopy(document)
    change(copy_of)
    return copy_of


CASES = {
    "capped with the code recommended": lambda d: d["result"].update(capped=True, recommendedPercent=100.0, reduceVocalDb=2.0),
    "not capped with a cut of the vocal bus": lambda d: d["result"].update(reduceVocalDb=1.5),
    "capped below 100 %": lambda d: d.update(code="reduce_vocal") or d["result"].update(capped=True, reduceVocalDb=2.0),
    "review with a small spread": lambda d: d["result"].update(confidence="review"),
    "normal with a large spread": lambda d: d["result"].update(spreadDb=7.5),
    "a live level above the largest float's": lambda d: d.update(liveDb=800.0),
    "an idle document with a session": lambda d: d.update(state="idle", code="idle", result=None, elapsedSeconds=0.0,
                                                          message="等待播放器连接。请将插件放在人声与混响汇总总线末端。"),
    "time elapsed in an error": lambda d: d.update(state="error", code="audio_lost", result=None,
                                                   message="机架音频处理已停止，请重新检测。"),
    "paired seconds while measuring": lambda d: d.update(state="measuring", code="measuring", result=None,
                                                         message="正在检测，请保持正常演唱和音量设置。"),
    "an alignment off the search grid": lambda d: d["result"].update(alignmentMs=50),
}


def main():
    schema_dir, protocol = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    _, validators = load_validators(schema_dir)
    status = validators["status"]
    document = complete_document(protocol.read_text(encoding="utf-8"))
    faults = ["the example document itself: " + e.message for e in status.iter_errors(document)]
    faults += ["accepted: " + name for name, change in CASES.items() if status.is_valid(spoiled(document, change))]
    for fault in faults:
        print(fault)
    print("%d impossible documents, %d faults" % (len(CASES), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
