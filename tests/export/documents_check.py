#!/usr/bin/python3
"""Outside readers on the HTML, Rich Text and searchable PDF exports of one prepared report,
against the texts of its delimited-text export:

- CSV: Python's csv module (GBK, ";"), every non-empty field;
- HTML: every page file through html.parser (html/html_check.py) and `tidy -e` (no errors);
  all texts of all pages together are the CSV's texts, one for one (both cut at double
  quotes, see pieces());
- Rich Text: LibreOffice converts it to text, which holds every CSV text, and lays it out on
  as many pages as the report has, every text of a page on that page;
- PDF: `qpdf --check` passes, `pdffonts` lists fonts all embedded, `pdfinfo` the page count,
  and `pdftotext` finds every text of a page on that page.

Arguments: work folder, soffice, the .csv, the first .htm, the .rtf, the .pdf, page count.
Prints a JSON summary; exits non-zero with the reason when a check fails."""
import collections
import csv
import glob
import json
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "html"))
import html_check  # noqa: E402


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def bare(text):
    return re.sub(r"\s+", "", text)


def run(args, env=None, timeout=600):
    done = subprocess.run(args, capture_output=True, env=env, timeout=timeout)
    return done.returncode, done.stdout.decode("utf-8", "replace"), \
        done.stderr.decode("utf-8", "replace")


def pieces(texts):
    """The texts cut at their double quotes: two texts that the delimited-text export puts in
    one column of a line ("A""B") read back as one field A"B, the same pieces as A and B."""
    return [p.strip() for t in texts for p in t.split('"') if p.strip()]


def csv_texts(path):
    with open(path, encoding="gbk", newline="") as f:
        return pieces(v for row in csv.reader(f, delimiter=";") for v in row)


def html_pages(first, pages):
    base, _ = os.path.splitext(first)
    files = [first] + ["%s%04d.htm" % (base, n) for n in range(2, pages + 1)]
    texts = []
    tidy = shutil.which("tidy")
    for n, path in enumerate(files, 1):
        if not os.path.exists(path):
            fail("page %d has no file %s" % (n, path))
        page = html_check.Page()
        with open(path, encoding="utf-8") as f:
            page.feed(f.read())
        page.close()
        if page.errors or page.stack:
            fail("%s: %s %s" % (path, page.errors, page.stack))
        for src in page.images:
            if not os.path.exists(os.path.join(os.path.dirname(path), src)):
                fail("%s: picture %s is missing" % (path, src))
        texts.append([t.strip() for t in page.texts + page.hidden if t.strip()])
        if tidy:
            code, _, err = run([tidy, "-e", "-q", "-utf8", path])
            if code >= 2:
                fail("tidy finds errors in %s:\n%s" % (path, err))
    extra = "%s%04d.htm" % (base, pages + 1)
    if os.path.exists(extra):
        fail("a page too many: " + extra)
    return texts, tidy is not None


def office_convert(exe, work, path, target, extension):
    env = dict(os.environ, HOME=work)
    code, _, err = run([exe, "--headless", "--norestore", "--convert-to", target, "--outdir",
                        work, path], env=env, timeout=800)
    converted = os.path.join(work, os.path.splitext(os.path.basename(path))[0] + extension)
    if code != 0 or not os.path.exists(converted):
        fail("LibreOffice did not convert %s: %s" % (path, err))
    return converted


def rtf_text(exe, work, path):
    with open(office_convert(exe, work, path, "txt:Text (encoded):UTF8", ".txt"),
              encoding="utf-8-sig") as f:
        return f.read()


def page_texts(path, pages):
    """The text poppler finds on each page of a PDF."""
    texts = []
    for n in range(1, pages + 1):
        code, out, err = run(["pdftotext", "-f", str(n), "-l", str(n), "-enc", "UTF-8", path, "-"])
        if code != 0:
            fail("pdftotext %s page %d: %s" % (path, n, err))
        texts.append(out)
    return texts


def page_count(path):
    _, out, _ = run(["pdfinfo", path])
    found = re.search(r"^Pages:\s+(\d+)", out, re.M)
    return int(found.group(1)) if found else -1


def each_page_holds(html, found, what):
    """Every text of report page n is on page n of what a reader made of the file."""
    for n, (texts, text) in enumerate(zip(html, found), 1):
        flat = bare(text)
        lost = [t for t in texts if bare(t) not in flat]
        if lost:
            fail("%s: page %d lacks %s" % (what, n, lost[:5]))


def pdf_pages(path, pages):
    code, out, err = run(["qpdf", "--check", path])
    if code != 0:
        fail("qpdf --check: " + out + err)
    if page_count(path) != pages:
        fail("pdfinfo finds %d pages, not %d" % (page_count(path), pages))
    code, out, _ = run(["pdffonts", path])
    fonts = out.splitlines()[2:]
    if not fonts:
        fail("pdffonts lists no font")
    for line in fonts:
        # name type encoding emb sub uni object ID: emb is the fourth column from the end but
        # three; the type may hold blanks, so count from the right.
        columns = line.split()
        if columns[-5] != "yes":
            fail("a font is not embedded: " + line)
    return page_texts(path, pages), len(fonts)


def main():
    work, exe, csv_path, html_path, rtf_path, pdf_path, pages = sys.argv[1:8]
    pages = int(pages)
    ours = csv_texts(csv_path)

    html, tidied = html_pages(html_path, pages)
    counted = collections.Counter(pieces(t for page in html for t in page))
    if counted != collections.Counter(ours):
        only_csv = list((collections.Counter(ours) - counted).elements())[:5]
        only_html = list((counted - collections.Counter(ours)).elements())[:5]
        fail("HTML and CSV texts differ: only in CSV %s, only in HTML %s" % (only_csv, only_html))

    office = bare(rtf_text(exe, work, rtf_path))
    missing = [t for t in set(ours) if bare(t) not in office]
    if missing:
        fail("LibreOffice's text of the RTF lacks %s" % missing[:5])

    pdf, fonts = pdf_pages(pdf_path, pages)
    each_page_holds(html, pdf, "the searchable PDF")

    # Last, so that every other reader has had its say when this fails.
    laid_out = office_convert(exe, work, rtf_path, "pdf", ".pdf")
    if page_count(laid_out) != pages:
        fail("LibreOffice lays the RTF out on %d pages, the report has %d"
             % (page_count(laid_out), pages))
    each_page_holds(html, page_texts(laid_out, pages), "the RTF as LibreOffice lays it out")

    json.dump({"texts": len(ours), "distinct": len(set(ours)), "tidy": tidied, "fonts": fonts,
               "htmlPages": len(html)}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
