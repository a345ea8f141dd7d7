// The options page: the server's address and how a lookup is asked for.
// Saving checks that the extension may reach the address (asking the
// reader for that one origin when the manifest does not already grant
// it), stores the settings and asks the server for a word to show that
// it answers.
"use strict";

const extensionApi = globalThis.browser ?? globalThis.chrome;
const { parseServer, permissionPattern, coveredByManifest, readSettings } = globalThis.vokadicSettings;
const CHECK_WORD = "test";
const LOOKUP_MESSAGE = "vokadic-lookup";

const form = document.getElementById("options");
const serverBox = document.getElementById("server");
const modifierBox = document.getElementById("modifier");
const grantButton = document.getElementById("grant");
const statusLine = document.getElementById("status");

function say(text, kind) {
  statusLine.textContent = text;
  statusLine.className = kind || "";
}

function chosenTrigger() {
  const checked = form.querySelector("input[name=trigger]:checked");
  return checked ? checked.value : "dblclick";
}

async function mayReach(origin) {
  return extensionApi.permissions.contains({ origins: [permissionPattern(origin)] });
}

// A lookup through the background, as a page's would go.
function checkServer(origin) {
  extensionApi.runtime.sendMessage({ kind: LOOKUP_MESSAGE, text: CHECK_WORD, whole: true }).then((answer) => {
    if (!answer || answer.server !== origin) return;
    if (answer.status === 0) say(`Saved, but ${answer.body.error}`, "error");
    else say(`Saved. vokadic-server answers at ${origin}.`, "ok");
  }, (error) => say(`Saved, but the extension could not ask: ${error.message}`, "error"));
}

async function save(event) {
  event.preventDefault();
  const parsed = parseServer(serverBox.value);
  if (parsed.error) {
    say(parsed.error, "error");
    return;
  }
  const origin = parsed.origin;
  // permissions.request must be called while the click is still being
  // handled, before anything else is awaited.
  const granted = coveredByManifest(origin)
    ? mayReach(origin)
    : extensionApi.permissions.request({ origins: [permissionPattern(origin)] });
  let allowed = false;
  try {
    allowed = await granted;
  } catch (e) {
    say(`The browser refused access to ${origin}: ${e.message}`, "error");
    return;
  }
  grantButton.hidden = allowed;
  await extensionApi.storage.local.set({ server: origin, trigger: chosenTrigger(), modifier: modifierBox.value });
  serverBox.value = origin;
  if (!allowed) {
    say(`Saved, but the extension may not reach ${origin} yet: allow it with the button above.`, "error");
    return;
  }
  say("Saved. Asking vokadic-server…");
  checkServer(origin);
}

async function grant() {
  const parsed = parseServer(serverBox.value);
  if (parsed.error) return;
  if (await extensionApi.permissions.request({ origins: [permissionPattern(parsed.origin)] })) {
    grantButton.hidden = true;
    checkServer(parsed.origin);
  }
}

async function load() {
  const settings = readSettings(await extensionApi.storage.local.get(["server", "trigger", "modifier"]));
  serverBox.value = settings.server;
  modifierBox.value = settings.modifier;
  form.querySelector(`input[name=trigger][value=${settings.trigger}]`).checked = true;
  // Firefox lets the reader withhold even the manifest's host permission.
  grantButton.hidden = await mayReach(settings.server);
  form.dataset.ready = "1";
}

form.addEventListener("submit", save);
grantButton.addEventListener("click", grant);
load();
