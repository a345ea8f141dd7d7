// The extension's two settings, their defaults, and the server address
// read from what a reader types on the options page.
(function (root) {
  "use strict";

  // vokadic-server's own default HTTP address (docs/server.md).
  const DEFAULT_SERVER = "http://127.0.0.1:8628";
  const TRIGGERS = ["dblclick", "select", "point"];
  const MODIFIERS = ["Alt", "Control", "Shift"];
  const DEFAULTS = Object.freeze({ server: DEFAULT_SERVER, trigger: "dblclick", modifier: "Alt" });
  // The host the manifest's one host permission names (any port).
  const LOOPBACK_HOST = "127.0.0.1";

  // The server's origin ("http://127.0.0.1:8628") from what was typed, or
  // an error. A bare host:port is taken as http; a path, query, user or
  // password is refused, since the extension adds its own path.
  function parseServer(typed) {
    let text = String(typed ?? "").trim();
    if (!text) return { error: "Give the server's address, such as " + DEFAULT_SERVER + "." };
    if (!/^[a-z][a-z0-9+.-]*:\/\//i.test(text)) text = "http://" + text;
    let url;
    try {
      url = new URL(text);
    } catch (e) {
      return { error: `“${typed}” is not an address.` };
    }
    if (url.protocol !== "http:" && url.protocol !== "https:") {
      return { error: "The address must begin with http:// or https://." };
    }
    if (url.username || url.password || url.search || url.hash || (url.pathname !== "/" && url.pathname !== "")) {
      return { error: "Give the server's address alone, without a path: " + url.origin + "." };
    }
    return { origin: url.origin };
  }

  // The host permission an origin needs: match patterns take no port, and
  // one without a port matches every port.
  function permissionPattern(origin) {
    const url = new URL(origin);
    return `${url.protocol}//${url.hostname}/*`;
  }

  // Whether the manifest's own host permission already covers `origin`.
  function coveredByManifest(origin) {
    const url = new URL(origin);
    return url.protocol === "http:" && url.hostname === LOOPBACK_HOST;
  }

  // Stored settings with anything missing or unknown put back to its default.
  function readSettings(stored) {
    const parsed = parseServer(stored && stored.server);
    return {
      server: parsed.origin || DEFAULT_SERVER,
      trigger: TRIGGERS.includes(stored && stored.trigger) ? stored.trigger : DEFAULTS.trigger,
      modifier: MODIFIERS.includes(stored && stored.modifier) ? stored.modifier : DEFAULTS.modifier,
    };
  }

  const api = {
    DEFAULT_SERVER, DEFAULTS, TRIGGERS, MODIFIERS, parseServer, permissionPattern, coveredByManifest, readSettings,
  };
  if (typeof module === "object" && module.exports) module.exports = api;
  else root.vokadicSettings = api;
})(globalThis);
