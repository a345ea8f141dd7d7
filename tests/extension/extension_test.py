#!/usr/bin/env python3
"""The browser extension, unpacked, in headless Chromium driven by Selenium.

    extension_test.py --server PATH --host PATH --dict DIR --extension DIR
                      [--screenshot FILE]

Starts vokadic-server on 127.0.0.1 (a port of the system's choosing) on the
sample dictionary and a page of phrases inside inline markup on another
port, sets the extension's server address on its options page, then
double-clicks a word of each row and checks the bubble against what the
host (`vokadic --json --related --before`) answers for the sentence and
the text before the word the row should give. The other triggers (a selection, pointing with a modifier key) and
closing the bubble are checked too. How long each bubble took to appear
after its double-click is printed, not asserted. Exits 77 (skipped) when
Chromium, its driver or Selenium is missing. FILE's stem with -before is a
second screenshot, of a phrase that begins before the word.
"""

import argparse
import html
import http.server
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

SKIP = 77
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
WAIT_SECONDS = 10
WINDOW = (1000, 800)
SENSES_SHOWN = 3        # as extension/reply_view.js shows them
RELATED_SHOWN = 5
SUGGESTIONS_SHOWN = 5
MAX_SOURCE_BYTES = 255  # the engine's source, in GB2312
TARGET_MS = 100         # reported against, not asserted
NEAR_PX = 60            # a bubble below a word starts within this of the word's middle
FROM_BEFORE = "the word is part of a phrase that begins before it"  # the host's conversion

try:
    from selenium import webdriver
    from selenium.common.exceptions import TimeoutException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.actions.action_builder import ActionBuilder
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    webdriver = None

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "server"))

LONG_TAIL = " ".join(["and then we walked along the river for a very long time"] * 8)

# (the row's HTML, the word to double-click, the sentence it should give,
# the text before the word it should send). The word is the first
# whole-word occurrence in the row.
CASES = [
    ("<b>Take</b> off your coat, please. Then sit.", "Take", "Take off your coat, please.", ""),
    ("Do not <i>run</i> <b>out</b> of milk! Buy some.", "run", "run out of milk!", "Do not"),
    ('Please <a href="#x">look after</a> the baby. She sleeps.', "look", "look after the baby.", "Please"),
    ("<span>Give</span> <span>up</span>? Never.", "Give", "Give up?", ""),
    ("They <em>put</em> <strong>off</strong> the meeting; it rained.", "put", "put off the meeting;", "They"),
    ('She will <u>pick</u> <span class="x">up</span> the phone.', "pick", "pick up the phone.", "She will"),
    ("<code>set</code> up a server. Then go home.", "set", "set up a server.", ""),
    ("I <mark>look</mark> forward to it! See you.", "look", "look forward to it!", "I"),
    ("He wants to <b>take <i>part</i> in</b> the game.", "take", "take part in the game.", "He wants to"),
    ("Be careful and <span>look</span> out. A car!", "look", "look out.", "Be careful and"),
    ("<i>At</i> <b>last</b>, we won. Hooray.", "At", "At last, we won.", ""),
    ("Please <b>turn</b> <a href=\"#y\">off</a> the light.", "turn", "turn off the light.", "Please"),
    ("Try to <b>keep</b> <i>up</i> <u>with</u> the class.", "keep", "keep up with the class.", "Try to"),
    ("You must <b>make</b> sure you come. Thanks.", "make", "make sure you come.", "You must"),
    ("I will <span>fall</span> <span>asleep</span>. Good night.", "fall", "fall asleep.", "I will"),
    ("Please <b>wait</b> for me! I am late.", "wait", "wait for me!", "Please"),
    ("Oh, <i>by</i> the way, hello. Bye.", "by", "by the way, hello.", "Oh,"),
    ("May your dream <b>come</b> true. Yes.", "come", "come true.", "May your dream"),
    ("We stood <em>in</em> front of the house. It was cold.", "in", "in front of the house.", "We stood"),
    # A block element ends the sentence: take, not take off.
    ("<div><span>take</span></div><div>off your coat.</div>", "take", "take", ""),
    # So does a sentence's end: give, not give up.
    ("I will not <b>give</b>. Up is where we go.", "give", "give.", "I will not"),
    # And a line break.
    ("go<br>on with it.", "go", "go", ""),
    # Hidden text is not read: go on, not go away.
    ('Now <b>go</b><span style="display:none"> away</span> on with it.', "go", "go on with it.", "Now"),
    # Chinese: the longest word from the character on.
    ("我们<b>中国</b>人民。很好。", "中国", "中国人民。", "我们"),
    # A character with no GB2312 form ends the context before its word.
    ("Please <b>take</b> off \u2603 the coat.", "take", "take off", "Please"),
    # A long paragraph is cut at a word boundary to what the engine takes.
    ("<b>take</b> off your coat " + LONG_TAIL + ".", "take", None, ""),
    # A phrase that begins before the word: of course, in front of, as
    # well as, across inline markup, after a sentence's end and after an
    # abbreviation's stop, which is none.
    ("One can, <b>of</b> course, contribute. Yes.", "course", "course, contribute.", "One can, of"),
    ("They waited in <b>front</b> of the gate.", "front", "front of the gate.", "They waited in"),
    ("It works <i>as</i> <a href=\"#z\">well</a> as before.", "well", "well as before.", "It works as"),
    ("He left early. Of <b>course</b> he did.", "course", "course he did.", "Of"),
    ("Ask Dr. Lee of <b>course</b>.", "course", "course.", "Ask Dr. Lee of"),
    # But not across a sentence's end or a line break: the word alone.
    ("He spoke of. <b>Course</b> work is hard.", "Course", "Course work is hard.", ""),
    ("We spoke of<br><b>course</b> work.", "course", "course work.", ""),
]
# The rows whose answer is a phrase that begins before the word.
PHRASES_BEFORE = 5

PAGE = """<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>vokadic extension test</title>
<style>
 body {{ font: 16px/1.6 serif; margin: 2em; }}
 td {{ padding: 0.4em 0.8em; border-bottom: 1px solid #ddd; }}
 .x {{ color: #705; }}
</style></head>
<body>
<h1>Phrases in their sentences</h1>
<table>{rows}</table>
<p id="pointed">Pointing: please <span>look</span> at the sky.</p>
<p id="selected">Selecting: we <b>look after</b> our garden.</p>
<p id="bottom" style="display: none; position: fixed; bottom: 0; left: 2em; margin: 0; background: #eef">At the window's foot: please <b>look</b> after it.</p>
<div style="height: 40em"></div>
<script>
// When each bubble appeared after its double-click, in this page's own
// clock: the content script's bubble is an element of this document.
window.vokadicTimes = [];
let lastClick = 0;
document.addEventListener("dblclick", (event) => {{ lastClick = event.timeStamp; }}, true);
new MutationObserver((records) => {{
  for (const record of records) {{
    if (record.attributeName !== "data-seq") continue;
    const shown = performance.now();
    const entry = {{ seq: Number(record.target.dataset.seq), click: lastClick, shown, painted: 0 }};
    window.vokadicTimes.push(entry);
    requestAnimationFrame(() => {{ entry.painted = performance.now(); }});
  }}
}}).observe(document.documentElement, {{ subtree: true, attributes: true, attributeFilter: ["data-seq"] }});
</script>
</body></html>
"""

READ_BUBBLE = """
const host = document.querySelector("vokadic-bubble");
if (!host || !host.shadowRoot) return null;
const box = host.shadowRoot.querySelector(".bubble");
const all = (selector) => [...box.querySelectorAll(selector)];
const one = (selector) => { const node = box.querySelector(selector); return node ? node.textContent : null; };
const full = box.querySelector("a.full");
return {
  seq: Number(host.dataset.seq), state: host.dataset.state, visible: host.style.display !== "none",
  request: box.dataset.request, before: box.dataset.before, headword: one(".headword"), label: one(".label"),
  phonetic: one(".phonetic"), note: one(".note"),
  senses: all(".senses li").map((li) => li.textContent),
  related: all(".related li:not(.more)").map((li) => [li.querySelector(".phrase").textContent,
                                                       li.querySelector(".gloss").textContent]),
  link: full ? full.href : null,
  suggestions: all(".suggestions a").map((a) => a.textContent),
  error: one(".error"),
  rect: (() => { const r = host.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })(),
};
"""

# The viewport box of the first whole-word occurrence of a word in an element.
WORD_BOX = """
const [root, word] = arguments;
root.scrollIntoView({ block: "center" });
const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
const letter = /[\\p{L}\\p{N}]/u;
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
  for (let at = node.data.indexOf(word); at >= 0; at = node.data.indexOf(word, at + 1)) {
    const before = node.data[at - 1], after = node.data[at + word.length];
    if (/^\\p{Script=Han}/u.test(word) || (!letter.test(before || "") && !letter.test(after || ""))) {
      const range = document.createRange();
      range.setStart(node, at);
      range.setEnd(node, at + word.length);
      const r = range.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    }
  }
}
return null;
"""


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# A page as strict as a site's can be: nothing inline, nothing loaded.
STRICT_PATH = "/strict"
STRICT_PAGE = """<!doctype html><html lang="en"><head><meta charset="utf-8"><title>strict</title></head>
<body><p id="strict">Under a strict policy: <b>look</b> after it.</p></body></html>"""
STRICT_POLICY = "default-src 'none'"
BUBBLE_BACKGROUND = "rgb(255, 254, 248)"  # bubble.js's light background


def serve_page(body):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            strict = self.path == STRICT_PATH
            data = (STRICT_PAGE if strict else body).encode("utf-8")
            self.send_response(200)
            if strict:
                self.send_header("Content-Security-Policy", STRICT_POLICY)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_browser(profile, extension):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--disable-dev-shm-usage", f"--user-data-dir={profile}",
                 f"--window-size={WINDOW[0]},{WINDOW[1]}",
                 f"--load-extension={extension}", f"--disable-extensions-except={extension}"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


def host_answers(host, dictionary, asked):
    """The host's JSON for each (sentence, text before it): one batch run for
    each text before, as --before holds for every line of a batch."""
    answers = [None] * len(asked)
    for before in sorted({before for _, before in asked}):
        indices = [i for i, (_, b) in enumerate(asked) if b == before]
        options = ["--before", before] if before else []
        run = subprocess.run([host, "--dict", dictionary, "--json", "--related", *options, "-"],
                             input="\n".join(asked[i][0] for i in indices) + "\n", capture_output=True,
                             text=True, timeout=WAIT_SECONDS * 3, check=False)
        lines = [json.loads(line) for line in run.stdout.splitlines() if line.strip()]
        check(len(lines) == len(indices), f"the host answered {len(lines)} of {len(indices)}: {run.stderr}")
        for i, answer in zip(indices, lines):
            answers[i] = answer
    return answers


def expected_senses(answer):
    lines = [line.strip() for line in answer.get("text", "").split("\n") if line.strip()]
    phonetic = answer.get("phonetic")
    if phonetic and lines and lines[0].startswith(f"[{phonetic['ipa']}]"):
        lines[0] = lines[0][len(phonetic["ipa"]) + 2:].strip()
        if not lines[0]:
            lines.pop(0)
    return lines[:SENSES_SHOWN]


def entry_link(base, text):
    return f"{base}/?{urllib.parse.urlencode({'q': text, 'whole': '1'})}"


class Browser:
    def __init__(self, driver):
        self.driver = driver

    def wait(self, what, condition):
        try:
            return WebDriverWait(self.driver, WAIT_SECONDS).until(lambda d: condition())
        except TimeoutException:
            raise Failure(f"timed out waiting for {what}; the bubble: {self.bubble()}")

    def bubble(self):
        return self.driver.execute_script(READ_BUBBLE)

    def seq(self):
        bubble = self.bubble()
        return bubble["seq"] if bubble else 0

    def word_point(self, element, word):
        box = self.driver.execute_script(WORD_BOX, element, word)
        check(box is not None, f"no {word!r} in {element.text!r}")
        left, top, width, height = box
        return int(left + width / 2), int(top + height / 2)

    def act(self, *steps):
        builder = ActionBuilder(self.driver)
        for step in steps:
            step(builder)
        builder.perform()

    def close_bubble(self):
        self.act(lambda b: b.key_action.key_down(Keys.ESCAPE), lambda b: b.key_action.key_up(Keys.ESCAPE))

    def double_click(self, element, word):
        # The last bubble may cover the word: a reader closes it first.
        self.close_bubble()
        x, y = self.word_point(element, word)
        self.act(lambda b: b.pointer_action.move_to_location(x, y),
                 lambda b: b.pointer_action.double_click())

    def answer_after(self, seq, what):
        self.wait(what, lambda: self.seq() > seq)
        return self.bubble()


def extension_id(driver):
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        for target in driver.execute_cdp_cmd("Target.getTargets", {})["targetInfos"]:
            url = target.get("url", "")
            if target.get("type") == "service_worker" and url.startswith("chrome-extension://"):
                return urllib.parse.urlparse(url).netloc
        time.sleep(0.1)
    raise Failure("the extension's service worker did not start (was it loaded?)")


def set_options(browser, ext, base, trigger, modifier="Alt"):
    driver = browser.driver
    driver.get(f"chrome-extension://{ext}/options.html")
    browser.wait("the options page", lambda: driver.execute_script(
        "return document.getElementById('options').dataset.ready === '1'"))
    box = driver.find_element(By.ID, "server")
    box.clear()
    box.send_keys(base)
    driver.find_element(By.CSS_SELECTOR, f"input[name=trigger][value={trigger}]").click()
    driver.execute_script("document.getElementById('modifier').value = arguments[0]", modifier)
    driver.find_element(By.ID, "save").click()
    status = driver.find_element(By.ID, "status")
    browser.wait("the server's answer on the options page", lambda: "answers at" in status.text)
    check(status.text == f"Saved. vokadic-server answers at {base}.", status.text)


def check_options_errors(browser, ext):
    """A bad address is refused on the page and nothing is stored."""
    driver = browser.driver
    driver.get(f"chrome-extension://{ext}/options.html")
    browser.wait("the options page", lambda: driver.execute_script(
        "return document.getElementById('options').dataset.ready === '1'"))
    for typed, says in (("ftp://127.0.0.1:21", "must begin with http"),
                        ("http://127.0.0.1:8628/api", "without a path"),
                        ("", "Give the server's address")):
        box = driver.find_element(By.ID, "server")
        box.clear()
        if typed:
            box.send_keys(typed)
        driver.find_element(By.ID, "save").click()
        status = driver.find_element(By.ID, "status")
        browser.wait(f"the refusal of {typed!r}", lambda: says in status.text)
        check("error" in status.get_attribute("class"), status.get_attribute("class"))


def check_case(base, case, bubble, answer):
    row_html, word, sentence, before = case
    where = f"{word!r} in {row_html[:60]!r}"
    if sentence is None:
        sent = bubble["request"]
        full = " ".join(html.unescape(row_html.replace("<b>", "").replace("</b>", "")).split())
        check(full.startswith(sent) and len(sent) < len(full), f"{where}: sent {sent!r}")
        check(full[len(sent)] == " ", f"{where}: not cut at a word boundary: {sent!r}")
        check(len(sent.encode("gb2312")) <= MAX_SOURCE_BYTES, f"{where}: {len(sent)} bytes sent")
        check(len(sent.encode("gb2312")) > MAX_SOURCE_BYTES - len("walked along"), f"{where}: cut short: {sent!r}")
    else:
        check(bubble["request"] == sentence, f"{where}: sent {bubble['request']!r}, not {sentence!r}")
    check(bubble["before"] == before, f"{where}: sent {bubble['before']!r} before it, not {before!r}")
    check(bubble["visible"], f"{where}: the bubble is hidden")
    read_as = f"read as “{answer['readAs']}”: {answer.get('conversion', '')}".strip() if answer.get("readAs") else None
    check(bubble["note"] == read_as, f"{where}: note {bubble['note']!r}, not {read_as!r}")
    if answer.get("found"):
        check(bubble["state"] == "entry", f"{where}: {bubble}")
        check(bubble["headword"] == answer["headword"], f"{where}: {bubble['headword']!r} vs {answer['headword']!r}")
        phrase = answer["label"] == "词组"
        check(bubble["label"] == ("phrase 词组" if phrase else "word 单词"), f"{where}: label {bubble['label']!r}")
        check(bubble["senses"] == expected_senses(answer), f"{where}: {bubble['senses']} vs {answer['text']!r}")
        related = [[item["phrase"], item["gloss"]] for item in answer.get("related", [])][:RELATED_SHOWN]
        check(bubble["related"] == related, f"{where}: related {bubble['related']} vs {related}")
        check(bubble["link"] == entry_link(base, answer["headword"]), f"{where}: link {bubble['link']}")
    else:
        check(bubble["state"] == "miss", f"{where}: {bubble}")
        check(bubble["suggestions"] == answer.get("suggestions", [])[:SUGGESTIONS_SHOWN], f"{where}: {bubble}")


def summary(times):
    return (f"median {statistics.median(times):.1f} ms, max {max(times):.1f} ms, "
            f"{sum(1 for t in times if t <= TARGET_MS)}/{len(times)} within {TARGET_MS} ms")


def stop_worker(driver):
    """Stops the extension's service worker; False when the browser cannot."""
    for target in driver.execute_cdp_cmd("Target.getTargets", {})["targetInfos"]:
        if target.get("type") == "service_worker" and target.get("url", "").startswith("chrome-extension://"):
            try:
                driver.execute_cdp_cmd("Target.closeTarget", {"targetId": target["targetId"]})
                return True
            except Exception as error:  # the driver's own exception types vary
                print("the worker could not be stopped:", error)
    return False


def run(browser, ext, base, page_url, host, dictionary, screenshot, stop_server):
    driver = browser.driver
    check_options_errors(browser, ext)
    set_options(browser, ext, base, "dblclick")

    driver.get(page_url)
    rows = browser.wait("the test page", lambda: driver.find_elements(By.CSS_SELECTOR, "td.case"))
    check(len(rows) == len(CASES), f"{len(rows)} rows")
    sentences = [sentence or "" for _, _, sentence, _ in CASES]
    seen = []
    for index, case in enumerate(CASES):
        seq = browser.seq()
        browser.double_click(rows[index], case[1])
        bubble = browser.answer_after(seq, f"the bubble for {case[1]!r} (row {index})")
        seen.append(bubble)
        if case[2] is None:
            sentences[index] = bubble["request"]
    answers = host_answers(host, dictionary, [(sentence, case[3]) for sentence, case in zip(sentences, CASES)])
    for case, bubble, answer in zip(CASES, seen, answers):
        check_case(base, case, bubble, answer)
    phrases = sum(1 for answer in answers if answer.get("label") == "词组")
    check(phrases >= 15, f"only {phrases} rows gave phrases")
    from_before = sum(1 for answer in answers if answer.get("conversion") == FROM_BEFORE)
    check(from_before == PHRASES_BEFORE, f"{from_before} rows gave a phrase that begins before the word")
    print(f"{len(CASES)} double-clicks: each bubble as the host answers, {phrases} of them phrases, "
          f"{from_before} beginning before the word")

    # The bubble sits beside the word, inside the window.
    x, y = browser.word_point(rows[0], "Take")
    left, top, width, height = seen[0]["rect"]
    check(top > y and top - y < NEAR_PX and left >= 0 and left + width <= WINDOW[0],
          f"the bubble at {seen[0]['rect']} for a word at {(x, y)}")

    # At the window's foot it stands above the word.
    bottom = driver.find_element(By.ID, "bottom")
    driver.execute_script("arguments[0].style.display = 'block'", bottom)
    seq = browser.seq()
    browser.double_click(bottom, "look")
    bubble = browser.answer_after(seq, "the bubble at the window's foot")
    x, y = browser.word_point(bottom, "look")
    left, top, width, height = bubble["rect"]
    check(bubble["headword"] == "look after" and top >= 0 and top + height < y,
          f"the bubble at {bubble['rect']} for a word at {(x, y)}")
    driver.execute_script("arguments[0].style.display = 'none'", bottom)
    print("the bubble stands below the word, or above it at the window's foot")

    times = driver.execute_script("return window.vokadicTimes")[:len(CASES)]
    shown = [t["shown"] - t["click"] for t in times]
    painted = [t["painted"] - t["click"] for t in times if t["painted"]]
    print("bubble after double-click, ms:", " ".join(f"{t:.1f}" for t in shown))
    print(f"bubble in the page: first {shown[0]:.1f} ms; {summary(shown)}")
    if painted:
        print(f"bubble at the next frame: {summary(painted)}")

    # The screenshot: a phrase found in its sentence.
    seq = browser.seq()
    browser.double_click(rows[0], "Take")
    browser.answer_after(seq, "the bubble for Take")
    if screenshot:
        os.makedirs(os.path.dirname(os.path.abspath(screenshot)), exist_ok=True)
        driver.save_screenshot(screenshot)
        print("screenshot:", screenshot)
    # And one of a phrase that begins before the word, its "read as" line.
    row = next(i for i, case in enumerate(CASES) if case[3] == "One can, of")
    seq = browser.seq()
    browser.double_click(rows[row], "course")
    bubble = browser.answer_after(seq, "the bubble for course after of")
    check(bubble["headword"] == "of course", f"course after of: {bubble}")
    if screenshot:
        stem, extension = os.path.splitext(screenshot)
        driver.save_screenshot(f"{stem}-before{extension}")
        print("screenshot:", f"{stem}-before{extension}")

    # Escape closes it, and so does a click elsewhere.
    browser.close_bubble()
    browser.wait("the bubble closed by Escape", lambda: not browser.bubble()["visible"])
    seq = browser.seq()
    browser.double_click(rows[0], "Take")
    browser.answer_after(seq, "the bubble again")
    heading = driver.find_element(By.TAG_NAME, "h1")
    browser.act(lambda b: b.pointer_action.move_to(heading), lambda b: b.pointer_action.click())
    browser.wait("the bubble closed by a click", lambda: not browser.bubble()["visible"])
    print("Escape and a click elsewhere close the bubble")

    # A page's Content-Security-Policy does not keep the bubble unstyled.
    driver.get(page_url.rstrip("/") + STRICT_PATH)
    strict = browser.wait("the strict page", lambda: driver.find_element(By.ID, "strict"))
    browser.double_click(strict, "look")
    bubble = browser.answer_after(0, "the bubble under a strict policy")
    background = driver.execute_script(
        "const box = document.querySelector('vokadic-bubble').shadowRoot.querySelector('.bubble');"
        "return getComputedStyle(box).backgroundColor")
    check(bubble["headword"] == "look after" and background == BUBBLE_BACKGROUND,
          f"under {STRICT_POLICY!r}: {bubble['headword']!r}, background {background}")
    print(f"under {STRICT_POLICY!r} the bubble is styled")

    # Selecting: several words are one phrase; a double-click selects too.
    set_options(browser, ext, base, "select")
    driver.get(page_url)
    selected = browser.wait("the page", lambda: driver.find_element(By.ID, "selected"))
    box = driver.execute_script(WORD_BOX, selected, "look after")
    left, top, width, height = box
    seq = browser.seq()
    browser.act(lambda b: b.pointer_action.move_to_location(int(left) + 1, int(top + height / 2)),
                lambda b: b.pointer_action.pointer_down(),
                lambda b: b.pointer_action.move_to_location(int(left + width) - 1, int(top + height / 2)),
                lambda b: b.pointer_action.pointer_up())
    bubble = browser.answer_after(seq, "the bubble for a selection")
    check(bubble["request"] == "look after" and bubble["headword"] == "look after", f"selection: {bubble}")
    print("a selection of two words is looked up as one phrase")

    # Pointing with Shift held; without it, nothing.
    set_options(browser, ext, base, "point", "Shift")
    driver.get(page_url)
    pointed = browser.wait("the page", lambda: driver.find_element(By.ID, "pointed"))
    x, y = browser.word_point(pointed, "look")
    seq = browser.seq()
    browser.act(lambda b: b.pointer_action.move_to_location(x, y))
    time.sleep(0.5)
    check(browser.seq() == seq, f"pointing without Shift looked up: {browser.bubble()}")
    browser.act(lambda b: b.key_action.key_down(Keys.SHIFT),
                lambda b: b.pointer_action.move_to_location(x + 1, y))
    bubble = browser.answer_after(seq, "the bubble for a word pointed at")
    browser.act(lambda b: b.key_action.key_up(Keys.SHIFT))
    check(bubble["request"] == "look at the sky." and bubble["headword"] == "look at", f"pointing: {bubble}")
    print("pointing with Shift held looks the word up in its sentence")

    # A worker the browser has stopped (as it does after 30 s idle) starts
    # again for the next double-click: timed, not asserted.
    set_options(browser, ext, base, "dblclick")
    driver.get(page_url)
    rows = browser.wait("the test page", lambda: driver.find_elements(By.CSS_SELECTOR, "td.case"))
    stopped = stop_worker(driver)
    seq = browser.seq()
    browser.double_click(rows[0], "Take")
    bubble = browser.answer_after(seq, "the bubble from a restarted worker")
    check(bubble["headword"] == "take off", f"after the worker restarted: {bubble}")
    if stopped:
        times = driver.execute_script("return window.vokadicTimes")
        print(f"bubble from a stopped worker: {times[-1]['shown'] - times[-1]['click']:.1f} ms")

    # The server gone: the bubble says so.
    stop_server()
    seq = browser.seq()
    browser.double_click(rows[1], "run")
    bubble = browser.answer_after(seq, "the bubble without a server")
    check(bubble["state"] == "error" and bubble["error"] == f"vokadic-server does not answer at {base}.",
          f"without a server: {bubble}")
    print("without a server the bubble says so:", bubble["error"])


def stop(server):
    if server.poll() is None:
        server.terminate()
        server.wait(timeout=WAIT_SECONDS)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--server", required=True)
    parser.add_argument("--host", required=True)
    parser.add_argument("--dict", required=True)
    parser.add_argument("--extension", required=True)
    parser.add_argument("--screenshot")
    args = parser.parse_args()
    if webdriver is None or not all(shutil.which(program) for program in (CHROMIUM, CHROMEDRIVER)):
        print("skipped: Chromium, chromedriver or Selenium is not installed")
        return SKIP

    from browser_test import start_server  # tests/server's, which starts it the same way

    rows = "\n".join(f'<tr><td class="case">{row}</td></tr>' for row, _, _, _ in CASES)
    page = serve_page(PAGE.format(rows=rows))
    server, port = start_server(args.server, args.dict)
    base = f"http://127.0.0.1:{port}"
    profile = tempfile.mkdtemp(prefix="vokadic-extension-")
    driver = None
    try:
        driver = start_browser(profile, os.path.abspath(args.extension))
        ext = extension_id(driver)
        run(Browser(driver), ext, base, f"http://127.0.0.1:{page.server_address[1]}/",
            args.host, args.dict, args.screenshot, lambda: stop(server))
    except Failure as failure:
        print("extension test failed:", failure, file=sys.stderr)
        return 1
    finally:
        if driver is not None:
            driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
        page.shutdown()
        stop(server)
    print("extension test: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
