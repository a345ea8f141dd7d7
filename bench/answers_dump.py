#!/usr/bin/env python3
"""Writes what a vokadic-server answers to every word of a list, so that
two builds' answers can be compared byte for byte (cmp): each word's
DEFINE and MATCH of its phrases over DICT, and its /api/lookup with
related phrases over HTTP, paged by default, on a later page, all of
them, and looked up in context. One connection of each kind, on
127.0.0.1; the answers in order, each framed by its request.

  answers_dump.py --dict-port P --http-port Q --words FILE --out FILE [--count N]
"""
import argparse
import http.client
import socket
import urllib.parse

# The HTTP lookups asked for each word: the default page, a later page,
# every phrase, and the word in context (its senses ordered by the text).
HTTP_QUERIES = (
    "whole=1&related=1",
    "whole=1&related=1&offset=5&limit=3",
    "whole=1&related=1&limit=1000",
    "related=1&before=I%20will",
)
DICT_END_CODES = (b"250", b"552", b"550", b"501", b"420")


def read_dict_answer(sock_file):
    """The lines of one DICT answer, up to its final status line."""
    lines = []
    in_text = False
    while True:
        line = sock_file.readline()
        if not line:
            raise RuntimeError("DICT connection closed")
        lines.append(line)
        if in_text:
            in_text = line != b".\r\n"
            continue
        code = line[:3]
        if code == b"151":
            in_text = True
        elif code in (b"152",):
            in_text = True
        elif code in DICT_END_CODES:
            return b"".join(lines)


def quote(word):
    return '"' + word.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dict-port", type=int, required=True)
    parser.add_argument("--http-port", type=int, required=True)
    parser.add_argument("--words", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--count", type=int, default=10000)
    args = parser.parse_args()
    with open(args.words, encoding="utf-8") as f:
        words = [w for w in (line.rstrip("\n") for line in f) if w][: args.count]
    dict_sock = socket.create_connection(("127.0.0.1", args.dict_port), timeout=10)
    dict_file = dict_sock.makefile("rb")
    dict_file.readline()  # the banner
    web = http.client.HTTPConnection("127.0.0.1", args.http_port, timeout=10)
    with open(args.out, "wb") as out:
        for word in words:
            for command in (f"DEFINE * {quote(word)}", f"MATCH * phrases {quote(word)}"):
                dict_sock.sendall(command.encode("utf-8") + b"\r\n")
                out.write(b"> " + command.encode("utf-8") + b"\n" + read_dict_answer(dict_file))
            for query in HTTP_QUERIES:
                target = "/api/lookup?q=" + urllib.parse.quote(word) + "&" + query
                web.request("GET", target)
                response = web.getresponse()
                body = response.read()
                out.write(f"> GET {target} {response.status}\n".encode("utf-8") + body + b"\n")
    dict_sock.sendall(b"QUIT\r\n")


if __name__ == "__main__":
    main()
