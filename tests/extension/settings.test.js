"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { DEFAULT_SERVER, parseServer, permissionPattern, coveredByManifest, readSettings } =
  require(path.join(__dirname, "../../extension/settings.js"));

const ROOT = path.join(__dirname, "../..");

test("the server's address from what was typed", () => {
  // [typed, origin or the start of the error]
  const cases = [
    ["127.0.0.1:8628", { origin: "http://127.0.0.1:8628" }],
    ["  http://127.0.0.1:9000/ ", { origin: "http://127.0.0.1:9000" }],
    ["HTTP://LOCALHOST:80", { origin: "http://localhost" }],
    ["https://dict.example.org:443", { origin: "https://dict.example.org" }],
    ["http://[::1]:8628", { origin: "http://[::1]:8628" }],
    ["", { error: "Give the server's address" }],
    ["ftp://127.0.0.1:21", { error: "The address must begin with http" }],
    ["http://127.0.0.1:8628/api", { error: "Give the server's address alone" }],
    ["http://127.0.0.1:8628/?q=a", { error: "Give the server's address alone" }],
    ["http://user:secret@127.0.0.1:8628", { error: "Give the server's address alone" }],
    ["http://127.0.0.1:99999", { error: "“http://127.0.0.1:99999” is not an address" }],
  ];
  for (const [typed, expected] of cases) {
    const parsed = parseServer(typed);
    if (expected.origin) assert.deepEqual(parsed, expected, typed);
    else assert.ok(parsed.error && parsed.error.startsWith(expected.error), `${typed}: ${JSON.stringify(parsed)}`);
  }
});

test("the host permission an address needs, and which the manifest grants", () => {
  assert.equal(permissionPattern("http://127.0.0.1:8628"), "http://127.0.0.1/*");
  assert.equal(permissionPattern("https://dict.example.org"), "https://dict.example.org/*");
  assert.equal(permissionPattern("http://[::1]:8628"), "http://[::1]/*");
  assert.equal(coveredByManifest("http://127.0.0.1:40123"), true);
  assert.equal(coveredByManifest("https://127.0.0.1:8628"), false);
  assert.equal(coveredByManifest("http://localhost:8628"), false);
});

test("stored settings read back, unknown or missing ones as the defaults", () => {
  assert.deepEqual(readSettings(undefined), { server: DEFAULT_SERVER, trigger: "dblclick", modifier: "Alt" });
  assert.deepEqual(readSettings({ server: "http://127.0.0.1:1234", trigger: "point", modifier: "Shift" }),
                   { server: "http://127.0.0.1:1234", trigger: "point", modifier: "Shift" });
  assert.deepEqual(readSettings({ server: "ftp://x", trigger: "hover", modifier: "Meta" }),
                   { server: DEFAULT_SERVER, trigger: "dblclick", modifier: "Alt" });
});

test("the default address is the server's default HTTP address", () => {
  const doc = fs.readFileSync(path.join(ROOT, "docs/server.md"), "utf8");
  const row = doc.split("\n").find((line) => line.startsWith("| `--http-listen"));
  assert.ok(row, "docs/server.md names --http-listen's default");
  assert.ok(row.includes("`" + new URL(DEFAULT_SERVER).host + "`"), row);
});

test("the manifest asks for the server's host alone and names files that exist", () => {
  const dir = path.join(ROOT, "extension");
  const manifest = JSON.parse(fs.readFileSync(path.join(dir, "manifest.json"), "utf8"));
  assert.equal(manifest.manifest_version, 3);
  assert.ok(!JSON.stringify(manifest).includes("<all_urls>"));
  assert.deepEqual(manifest.permissions, ["storage"]);
  assert.deepEqual(manifest.host_permissions, [permissionPattern(DEFAULT_SERVER)]);
  const files = [manifest.background.service_worker, ...manifest.background.scripts, manifest.options_ui.page,
                 ...manifest.content_scripts.flatMap((script) => script.js)];
  for (const file of files) assert.ok(fs.existsSync(path.join(dir, file)), file);
  // Firefox loads the background's files in the manifest's order, Chromium
  // by the worker's importScripts: the same ones.
  const worker = fs.readFileSync(path.join(dir, manifest.background.service_worker), "utf8");
  const imported = /importScripts\(([^)]*)\)/.exec(worker)[1].match(/"[^"]+"/g).map((name) => JSON.parse(name));
  assert.deepEqual([...imported, manifest.background.service_worker], manifest.background.scripts);
  // content.js reads the globals the files before it define.
  const content = manifest.content_scripts[0].js;
  assert.equal(content[content.length - 1], "content.js");
});
