"""Prints what a PDF file shows, as pdfminer reads it, as JSON: per page the text as a reader
copies it, every glyph with its box and every straight line, in mm from the page's top left
corner; and the document's information and XMP metadata."""
import json
import sys

from pdfminer.high_level import extract_pages, extract_text
from pdfminer.layout import LAParams, LTChar, LTCurve, LTLine
from pdfminer.pdfdocument import PDFDocument
from pdfminer.pdfparser import PDFParser
from pdfminer.pdftypes import resolve1

MM = 25.4 / 72


def walk(item):
    yield item
    if hasattr(item, "__iter__") and not isinstance(item, LTChar):
        for child in item:
            yield from walk(child)


def page_items(page):
    height = page.height
    glyphs, lines = [], []
    for item in walk(page):
        if not hasattr(item, "x0"):
            continue
        box = [item.x0 * MM, (height - item.y1) * MM, item.x1 * MM, (height - item.y0) * MM]
        if isinstance(item, LTChar):
            glyphs.append({"c": item.get_text(), "box": box, "size": item.size * MM})
        elif isinstance(item, (LTLine, LTCurve)) and len(item.pts) == 2:
            lines.append({"box": box, "width": item.linewidth * MM})
    return {"glyphs": glyphs, "lines": lines}


def text(value):
    value = resolve1(value)
    if isinstance(value, bytes):
        if value.startswith(b"\xfe\xff"):
            return value[2:].decode("utf-16-be")
        return value.decode("latin-1")
    return str(value)


def main(path):
    params = LAParams()
    pages = [page_items(page) for page in extract_pages(path, laparams=params)]
    for number, page in enumerate(pages):
        page["text"] = extract_text(path, page_numbers=[number], laparams=params)
    with open(path, "rb") as file:
        document = PDFDocument(PDFParser(file))
        info = {key: text(value) for entry in document.info for key, value in entry.items()}
        metadata = resolve1(document.catalog.get("Metadata"))
        xmp = metadata.get_data().decode("utf-8") if metadata is not None else ""
        file.seek(0)
        version = file.read(8).decode("latin-1")
    json.dump({"pages": pages, "info": info, "xmp": xmp, "version": version}, sys.stdout,
              ensure_ascii=False)


main(sys.argv[1])
