#!/usr/bin/python3
"""Reads exported HTML pages with Python's html.parser and prints, as JSON, per file: the
texts of the positioned text boxes (seen and unseen ones apart), the navigation entries
(text and link target, null for an entry that is not a link), the pictures' sources and the
title. Fails when an element is closed that was not open, or one is left open."""
import json
import sys
from html.parser import HTMLParser

VOID = {"meta", "img", "br", "link", "input", "hr"}


class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.errors = []
        self.texts, self.hidden, self.links, self.images = [], [], [], []
        self.title = ""
        self.nav_depth = 0  # depth of the navigation's div while inside it
        self.capture = None  # [where, text so far, link] inside a text box, entry or title

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag in VOID:
            if tag == "img":
                self.images.append(a.get("src"))
            return
        self.stack.append(tag)
        classes = (a.get("class") or "").split()
        if tag == "div" and "nav" in classes:
            self.nav_depth = len(self.stack)
        elif tag == "div" and "t" in classes:
            self.capture = [self.hidden if "h" in classes else self.texts, "", None]
        elif tag in ("a", "span") and self.nav_depth:
            self.capture = [self.links, "", a.get("href")]
        elif tag == "title":
            self.capture = ["title", "", None]

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if not self.stack or self.stack[-1] != tag:
            self.errors.append("closes %s but %s is open" % (tag, self.stack[-1:] or "nothing"))
            return
        if tag == "div" and len(self.stack) == self.nav_depth:
            self.nav_depth = 0
        self.stack.pop()
        if self.capture and tag in ("div", "a", "span", "title"):
            where, text, link = self.capture
            if where == "title":
                self.title = text
            elif where is self.links:
                self.links.append([text, link])
            else:
                where.append(text)
            self.capture = None

    def handle_data(self, data):
        if self.capture:
            self.capture[1] += data


def main():
    seen = {}
    for path in sys.argv[1:]:
        page = Page()
        with open(path, encoding="utf-8") as f:
            page.feed(f.read())
        page.close()
        if page.stack:
            page.errors.append("left open: %s" % page.stack)
        if page.errors:
            print("%s: %s" % (path, "; ".join(page.errors)), file=sys.stderr)
            sys.exit(1)
        seen[path] = {"texts": page.texts, "hidden": page.hidden, "links": page.links,
                      "images": page.images, "title": page.title}
    json.dump(seen, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
