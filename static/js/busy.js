// The one request that changes the working state at a time: while it runs the
// title bar shows what is going on, and every action button waits.

let running = null;

export function is_busy() {
  return running !== null;
}

// Marks the page busy with a label; returns the function that ends it.
export function begin_busy(label) {
  const token = {};
  running = token;
  document.body.classList.add("is-busy");
  document.getElementById("content").setAttribute("aria-busy", "true");
  document.getElementById("busy").textContent = label;
  return () => {
    if (running !== token) return;
    running = null;
    document.body.classList.remove("is-busy");
    document.getElementById("content").removeAttribute("aria-busy");
    document.getElementById("busy").textContent = "";
  };
}
