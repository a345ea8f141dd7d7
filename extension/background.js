// Looks words up for the content scripts. Under Manifest V3 a content
// script cannot read another origin's answer without CORS headers, so the
// request is made here, where the host permission for the server's
// address allows it; the page never sees the server, only the answer.
// Chromium runs this file as the service worker (importing the settings
// below); Firefox as its background script, after the files the manifest
// lists before it.
"use strict";

if (typeof importScripts === "function" && typeof vokadicSettings === "undefined") {
  importScripts("settings.js", "reply_view.js");
}

const extensionApi = globalThis.browser ?? globalThis.chrome;
const LOOKUP_MESSAGE = "vokadic-lookup";
const ANSWER_TIMEOUT_MS = 5000;

// The server's origin, read from storage once and again after a change.
let serverOrigin = null;

extensionApi.storage.onChanged.addListener((changes, area) => {
  if (area === "local" && changes.server) serverOrigin = null;
});

async function currentServer() {
  if (serverOrigin === null) {
    const stored = await extensionApi.storage.local.get(["server"]);
    serverOrigin = vokadicSettings.readSettings(stored).server;
  }
  return serverOrigin;
}

async function lookUp(text, whole, before) {
  const server = await currentServer();
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), ANSWER_TIMEOUT_MS);
  try {
    const response = await fetch(vokadicReplyView.lookupUrl(server, text, whole, before), {
      signal: controller.signal, credentials: "omit", cache: "no-store",
      headers: { Accept: "application/json" },
    });
    let body;
    try {
      body = await response.json();
    } catch (e) {
      body = { error: `vokadic-server answered ${response.status} without JSON.` };
    }
    return { server, status: response.status, body };
  } catch (e) {
    const why = controller.signal.aborted ? "did not answer in time" : "does not answer";
    return { server, status: 0, body: { error: `vokadic-server ${why} at ${server}.` } };
  } finally {
    clearTimeout(timer);
  }
}

extensionApi.runtime.onMessage.addListener((message, sender, sendResponse) => {
  if (!message || message.kind !== LOOKUP_MESSAGE || typeof message.text !== "string") return false;
  const before = typeof message.before === "string" ? message.before : "";
  lookUp(message.text, Boolean(message.whole), before).then(sendResponse);
  return true;  // the answer comes later
});
