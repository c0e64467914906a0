#!/usr/bin/python3
"""Reads an XLSX workbook with nothing but the standard library (zipfile and
xml), as an independent reader of what common/xlsx_file.cpp writes, and
prints it as JSON: {"sheets": [{"name", "rows": [[cell, ...], ...]}]} where
a cell is null (none), a number, or a string. Exit status 1 for a file that
is no workbook."""
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {
    "m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "p": "http://schemas.openxmlformats.org/package/2006/relationships",
}


def text_of(node):
    return "".join(t.text or "" for t in node.iter("{%s}t" % NS["m"]))


def column_index(ref):
    letters = re.match(r"[A-Z]+", ref).group(0)
    n = 0
    for c in letters:
        n = n * 26 + (ord(c) - ord("A") + 1)
    return n - 1


def main(path):
    with zipfile.ZipFile(path) as z:
        if z.testzip() is not None:
            return 1
        shared = []
        if "xl/sharedStrings.xml" in z.namelist():
            root = ET.fromstring(z.read("xl/sharedStrings.xml"))
            shared = [text_of(si) for si in root.findall("m:si", NS)]
        rels = ET.fromstring(z.read("xl/_rels/workbook.xml.rels"))
        targets = {r.get("Id"): r.get("Target") for r in rels.findall("p:Relationship", NS)}
        book = ET.fromstring(z.read("xl/workbook.xml"))
        sheets = []
        for s in book.find("m:sheets", NS).findall("m:sheet", NS):
            target = targets[s.get("{%s}id" % NS["r"])]
            data = ET.fromstring(z.read("xl/" + target.lstrip("/").replace("xl/", "", 1)))
            rows = []
            for row in data.find("m:sheetData", NS).findall("m:row", NS):
                index = int(row.get("r")) - 1
                while len(rows) < index:
                    rows.append([])
                cells = []
                for c in row.findall("m:c", NS):
                    col = column_index(c.get("r"))
                    while len(cells) < col:
                        cells.append(None)
                    kind = c.get("t")
                    v = c.find("m:v", NS)
                    if kind == "s":
                        cells.append(shared[int(v.text)])
                    elif kind == "inlineStr":
                        cells.append(text_of(c.find("m:is", NS)))
                    elif kind == "str":
                        cells.append(v.text or "")
                    elif v is None:
                        cells.append(None)
                    else:
                        number = float(v.text)
                        cells.append(int(number) if number.is_integer() else number)
                rows.append(cells)
            sheets.append({"name": s.get("name"), "rows": rows})
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1]))
    except (zipfile.BadZipFile, KeyError, ET.ParseError):
        sys.exit(1)
