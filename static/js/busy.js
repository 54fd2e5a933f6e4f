// The one request that changes the working state at a time. Every action
// button waits for it from the start; the title bar says what is going on,
// and the page shows that it waits, only once the request has taken longer
// than a quick action does, so that quick actions do not flicker.

const SHOWN_AFTER_MS = 150;

let running = null;

export function is_busy() {
  return running !== null;
}

// Marks the page busy with a label; returns the function that ends it.
export function begin_busy(label) {
  const token = {};
  running = token;
  const content = document.getElementById("content");
  content.setAttribute("aria-busy", "true");
  const shown = setTimeout(() => {
    document.body.classList.add("is-busy");
    document.getElementById("busy").textContent = label;
  }, SHOWN_AFTER_MS);
  return () => {
    if (running !== token) return;
    running = null;
    clearTimeout(shown);
    document.body.classList.remove("is-busy");
    content.removeAttribute("aria-busy");
    document.getElementById("busy").textContent = "";
  };
}
