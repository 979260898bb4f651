#!/usr/bin/python3
"""Checks sentences the unit wrote with pynmea2, a parser nobody on the team wrote.

Reads JSON from stdin: a list of {"line": sentence with CR LF, "fields": field count of
IEC 61162-1, "expect": [[name or "#index", value], ...]}. A name is pynmea2's attribute; "#i"
is the i-th data field. A number matches within half its last decimal, None an empty field,
a text exactly. Prints one line per failure and exits 1 when any failed.
"""
import json
import sys

import pynmea2


# IEC 61162-1 sentences pynmea2 does not know; its own machinery parses them.
class CUR(pynmea2.TalkerSentence):
    fields = (
        ("Validity", "validity"), ("Data set", "data_set"), ("Layer", "layer"), ("Depth", "depth"),
        ("Direction", "direction"), ("Direction reference", "direction_ref"), ("Speed", "speed"),
        ("Reference layer depth", "ref_layer_depth"), ("Heading", "heading"),
        ("Heading reference", "heading_ref"), ("Speed reference", "speed_ref"),
    )


class HBT(pynmea2.TalkerSentence):
    fields = (("Period", "period"), ("Status", "status"), ("Sequence", "sequence"))


def close(got, want):
    if want is None:
        return got in ("", None)
    if isinstance(want, str):
        return got == want
    try:
        value = float(got)
    except (TypeError, ValueError):
        return False
    text = str(got)
    decimals = len(text.split(".")[1]) if "." in text else 0
    return abs(value - want) <= 0.5 * 10 ** -decimals + 1e-9


def main():
    failures = []
    for case in json.load(sys.stdin):
        line = case["line"]
        if not line.endswith("\r\n"):
            failures.append(f"{line!r}: no CR LF at the end")
        if len(line) > 82:
            failures.append(f"{line!r}: {len(line)} characters, more than 82")
        try:
            msg = pynmea2.parse(line.strip(), check=True)
        except pynmea2.ParseError as e:
            failures.append(f"{line!r}: {e}")
            continue
        if len(msg.data) != case["fields"]:
            failures.append(f"{line!r}: {len(msg.data)} fields, IEC 61162-1 has {case['fields']}")
        for name, want in case["expect"]:
            # Named fields are found through pynmea2's own field table; the raw text is
            # compared so the decimals sent are what is checked.
            if name.startswith("#"):
                index = int(name[1:])
            else:
                index = [f[1] for f in type(msg).fields].index(name)
            got = msg.data[index] if index < len(msg.data) else None
            if not close(got, want):
                failures.append(f"{line!r}: {name} is {got!r}, sent {want!r}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
