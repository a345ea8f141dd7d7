#!/usr/bin/env python3
"""The web page in a real browser: headless Chromium driven by Selenium.

    browser_test.py --server PATH --dict DIR [--screenshot FILE]

Starts vokadic-server on 127.0.0.1 (a port of the system's choosing) on the
sample dictionary, and uses the page as a person would: typing fills the
word list with the nearest headword marked, the arrow keys move the mark,
Enter shows the entry, a related phrase's link shows the phrase, a sentence
shows the phrase its first word begins, a Chinese word, a miss with the
nearest headwords, Back, and a phone-wide window. Saves a screenshot.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

WAIT_SECONDS = 10
START_SECONDS = 20
DESKTOP = (1100, 760)
PHONE = (375, 740)
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


class Failure(Exception):
    pass


def start_server(program, dictionary):
    env = dict(os.environ)
    server = subprocess.Popen(
        [program, "--dict", dictionary, "--dict-listen", "off", "--http-listen", "127.0.0.1:0"],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    deadline = time.monotonic() + START_SECONDS
    while time.monotonic() < deadline:
        line = server.stdout.readline()
        match = re.match(r"HTTP on 127\.0\.0\.1:(\d+)", line)
        if match:
            return server, int(match.group(1))
        if not line and server.poll() is not None:
            break
    server.kill()
    raise Failure("the server did not start: " + server.stderr.read())


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--disable-dev-shm-usage", f"--user-data-dir={profile}",
                 f"--window-size={DESKTOP[0]},{DESKTOP[1]}"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


class Page:
    def __init__(self, driver, base):
        self.driver = driver
        self.base = base

    def wait(self, what, condition):
        try:
            return WebDriverWait(self.driver, WAIT_SECONDS).until(lambda d: condition())
        except TimeoutException:
            raise Failure(f"timed out waiting for {what}; the page shows:\n{self.entry_text()}\n"
                          f"list: {self.list_words()} marked: {self.marked()!r} url: {self.driver.current_url}")

    def api(self, path, **params):
        url = f"{self.base}/api/{path}?{urllib.parse.urlencode(params)}"
        try:
            with urllib.request.urlopen(url, timeout=WAIT_SECONDS) as response:
                return json.load(response)
        except urllib.error.HTTPError as error:
            return json.load(error)

    def box(self):
        return self.driver.find_element(By.ID, "query")

    def type(self, text, clear=True):
        box = self.box()
        if clear:
            box.send_keys(Keys.CONTROL, "a")
            box.send_keys(Keys.BACKSPACE)
        box.send_keys(text)

    # Read in one script each, so that a list redrawn meanwhile cannot
    # leave a stale element behind.
    def list_words(self):
        return self.driver.execute_script(
            "return [...document.querySelectorAll('#word-list li')].map(li => li.textContent)")

    def marked(self):
        return self.driver.execute_script(
            "const m = document.querySelector('#word-list li.marked'); return m && m.textContent")

    def headword(self):
        return self.driver.execute_script(
            "const h = document.querySelector('#entry h2'); return h && h.firstChild && h.firstChild.textContent")

    def entry_text(self):
        return self.driver.execute_script("return document.getElementById('entry').innerText")

    def query_in_address(self):
        return urllib.parse.parse_qs(urllib.parse.urlparse(self.driver.current_url).query).get("q", [None])[0]


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(page, screenshot):
    driver = page.driver
    driver.get(page.base + "/")
    page.wait("the search box", lambda: page.box().is_displayed())

    # Typing fills the list, the nearest headword marked.
    page.type("app")
    page.wait("the list around 'app'", lambda: page.marked() == "apple")
    check(len(page.list_words()) > 5, f"a short list: {page.list_words()}")
    print("typing fills the list:", page.list_words())

    # The arrow keys move the mark through the neighbours the server names.
    after = page.api("next", word="apple")["headword"]
    page.box().send_keys(Keys.ARROW_DOWN)
    page.wait(f"the mark on {after}", lambda: page.marked() == after)
    page.box().send_keys(Keys.ARROW_DOWN)
    after2 = page.api("next", word=after)["headword"]
    page.wait(f"the mark on {after2}", lambda: page.marked() == after2)
    page.box().send_keys(Keys.ARROW_UP)
    page.box().send_keys(Keys.ARROW_UP)
    page.wait("the mark back on apple", lambda: page.marked() == "apple")
    before = page.api("prev", word="apple")["headword"]
    page.box().send_keys(Keys.ARROW_UP)
    page.wait(f"the mark on {before}", lambda: page.marked() == before)
    page.box().send_keys(Keys.ARROW_DOWN)
    page.wait("the mark back on apple", lambda: page.marked() == "apple")
    print("arrow keys move:", before, "<- apple ->", after, "->", after2)

    # Enter shows the marked entry, and the address bar names it.
    page.box().send_keys(Keys.ENTER)
    page.wait("the entry for apple", lambda: page.headword() == "apple")
    check("苹果" in page.entry_text(), page.entry_text())
    check(page.query_in_address() == "apple", driver.current_url)

    # The speaker button hands the headword to the browser's speech synthesis.
    driver.execute_script(
        "window.spokenWords = []; speechSynthesis.speak = (u) => spokenWords.push([u.text, u.lang]);")
    driver.find_element(By.CSS_SELECTOR, "#entry h2 button.speak").click()
    spoken = driver.execute_script("return window.spokenWords")
    check(spoken == [["apple", "en-US"]], f"spoken: {spoken}")
    print("the speaker button says:", spoken)

    # A word with related phrases; a click on one shows the phrase.
    page.type("take" + Keys.ENTER)
    page.wait("the entry for take", lambda: page.headword() == "take")
    page.wait("the related phrases", lambda: driver.find_elements(By.LINK_TEXT, "take off"))
    if screenshot:
        os.makedirs(os.path.dirname(os.path.abspath(screenshot)), exist_ok=True)
        driver.save_screenshot(screenshot)
        print("screenshot:", screenshot)
    driver.find_element(By.LINK_TEXT, "take off").click()
    page.wait("the entry for take off", lambda: page.headword() == "take off")
    check(page.query_in_address() == "take off", driver.current_url)
    print("a related phrase's link shows it")

    # Back returns to the word, the search box and the address with it.
    driver.back()
    page.wait("take again after Back", lambda: page.headword() == "take")
    check(page.box().get_attribute("value") == "take", page.box().get_attribute("value"))
    driver.back()
    page.wait("apple again after a second Back", lambda: page.headword() == "apple")
    driver.forward()
    page.wait("take again after Forward", lambda: page.headword() == "take")
    print("Back and Forward work")

    # A sentence shows the phrase its first word begins.
    page.type("Take off your coat" + Keys.ENTER)
    page.wait("the phrase of the sentence", lambda: page.headword() == "take off")
    print("a sentence shows its phrase")

    # Chinese input.
    page.type("中国" + Keys.ENTER)
    page.wait("the entry for 中国", lambda: page.headword() == "中国")
    check("China" in page.entry_text(), page.entry_text())
    page.wait("the Chinese word list", lambda: "中国" in page.list_words())
    print("Chinese input works")

    # A miss shows the nearest headwords, and they are links.
    page.type("applz" + Keys.ENTER)
    page.wait("the miss", lambda: "No entry for" in page.entry_text())
    suggestions = [a.text for a in driver.find_elements(By.CSS_SELECTOR, "#entry .suggestions a")]
    expected = page.api("lookup", q="applz")["suggestions"]
    check(suggestions == expected and "apple" in suggestions, f"{suggestions} vs {expected}")
    driver.find_element(By.LINK_TEXT, "apple").click()
    page.wait("apple from a suggestion", lambda: page.headword() == "apple")
    print("a miss shows its nearest headwords:", suggestions)

    # Searching the senses: the entries whose senses hold the text, as
    # links, the whole-sense matches marked.
    driver.find_element(By.ID, "in-senses").click()
    page.type("苹果" + Keys.ENTER)
    page.wait("the search's answers", lambda: driver.find_elements(By.CSS_SELECTOR, "#entry .search-hits a"))
    shown = [a.text for a in driver.find_elements(By.CSS_SELECTOR, "#entry .search-hits a")]
    expected = [hit["key"] for hit in page.api("search", q="苹果")["hits"]]
    check(shown == expected and shown[0] == "apple", f"{shown} vs {expected}")
    check(driver.find_elements(By.CSS_SELECTOR, "#entry .search-hits li.exact"), "no whole-sense match marked")
    check("search=1" in driver.current_url, driver.current_url)
    if screenshot:
        driver.save_screenshot(os.path.join(os.path.dirname(os.path.abspath(screenshot)), "server-search.png"))
    driver.find_element(By.LINK_TEXT, "apple").click()
    page.wait("apple from a search answer", lambda: page.headword() == "apple")
    driver.find_element(By.ID, "in-senses").click()
    print("searching the senses:", shown)

    # The words looked up are kept in localStorage, listed, and written as
    # the same CSV cards vokadic --export-anki writes.
    words = driver.execute_script("return JSON.parse(localStorage.getItem('vokadic-words'))")
    check(words["apple"]["count"] >= 2 and words["take off"]["sentence"] == "Take off your coat",
          f"kept: {words}")
    driver.find_element(By.ID, "show-words").click()
    page.wait("the word list", lambda: driver.find_elements(By.CSS_SELECTOR, "#entry .study-words a"))
    listed = [a.text for a in driver.find_elements(By.CSS_SELECTOR, "#entry .study-words a")]
    check(listed[0] == "apple" and "take off" in listed, f"listed: {listed}")
    csv_text = driver.execute_script("return wordListCsv()")
    check(csv_text.startswith("#separator:comma\n#html:false\n"), csv_text)
    check("take off,,脱下(衣服); (飞机)起飞,Take off your coat\n" in csv_text, csv_text)
    check(driver.find_element(By.CSS_SELECTOR, "#entry a.download").get_attribute("download")
          == "vokadic-words.csv", "no download link")
    if screenshot:
        driver.save_screenshot(os.path.join(os.path.dirname(os.path.abspath(screenshot)), "server-words.png"))
    print("the word list:", listed)

    # A shared link opens on its entry.
    driver.get(page.base + "/?q=look+after&whole=1")
    page.wait("a shared link's entry", lambda: page.headword() == "look after")

    # Readable at phone width: nothing wider than the window.
    driver.set_window_size(*PHONE)
    page.type("take" + Keys.ENTER)
    page.wait("take at phone width", lambda: page.headword() == "take")
    overflow = driver.execute_script(
        "return document.documentElement.scrollWidth - document.documentElement.clientWidth")
    check(overflow <= 0, f"the page is {overflow}px wider than a phone")
    for element_id in ("query", "word-list", "entry"):
        width = driver.find_element(By.ID, element_id).size["width"]
        check(0 < width <= PHONE[0], f"#{element_id} is {width}px wide at phone width")
    print("readable at phone width")

    # Nothing was loaded from anywhere but this server.
    origins = driver.execute_script(
        "return performance.getEntriesByType('resource').map(e => new URL(e.name).origin)")
    check(all(origin == page.base for origin in origins), f"loaded from elsewhere: {origins}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--server", required=True)
    parser.add_argument("--dict", required=True)
    parser.add_argument("--screenshot")
    args = parser.parse_args()

    server, port = start_server(args.server, args.dict)
    profile = tempfile.mkdtemp(prefix="vokadic-browser-")
    driver = None
    try:
        driver = start_browser(profile)
        run(Page(driver, f"http://127.0.0.1:{port}"), args.screenshot)
    except Failure as failure:
        print("browser test failed:", failure, file=sys.stderr)
        return 1
    finally:
        if driver is not None:
            driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
        server.terminate()
        server.wait(timeout=WAIT_SECONDS)
    print("browser test: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
