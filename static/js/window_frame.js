// The window's own title bar and edges: the window has no frame of its own,
// so minimising, maximising, closing, moving and resizing go through the service.
// Where the window system draws the title bar (Edge's window on Windows), the
// page leaves out its own bar and edges.

import { register_actions } from "./action_registry.js";
import { request } from "./api.js";
import { state, subscribe, update } from "./state.js";
import { show_problem } from "./toast.js";

// The smallest size the window takes, as the service reports it once the page
// has started. Should the service not answer, nothing is kept to here: the
// window keeps to its smallest size itself.
let smallest_size = null;

export function setup_window_frame() {
  report_painted();
  smallest_size = request("GET", "/api/window/min_size").catch(() => ({ w: 0, h: 0 }));
  request("GET", "/api/window/frame")
    .then((frame) => document.documentElement.classList.toggle("system-title-bar", frame.system_title_bar === true))
    .catch(() => {});
  register_actions(
    {
      "window-minimize": () => send("/api/window/minimize"),
      "window-maximize": toggle_maximize,
      "window-close": () => send("/api/window/close"),
    },
    { anytime: true },
  );
  subscribe((changed) => {
    if (changed.has("window_maximized")) render_maximize_button();
  });

  const bar = document.getElementById("titlebar");
  bar.addEventListener("dblclick", (event) => {
    if (!event.target.closest("button")) toggle_maximize();
  });
  bar.addEventListener("pointerdown", (event) => {
    if (event.button !== 0 || event.target.closest("button") || state.window_maximized) return;
    follow_pointer(event, bar, (bounds, dx, dy) => ({ ...bounds, x: bounds.x + dx, y: bounds.y + dy }));
  });
  for (const edge of document.querySelectorAll("[data-edge]")) {
    edge.addEventListener("pointerdown", (event) => {
      if (event.button !== 0 || state.window_maximized) return;
      follow_pointer(event, edge, (bounds, dx, dy, smallest) => resized(bounds, smallest, edge.dataset.edge, dx, dy));
    });
  }
}

// Tells the window, once this frame is on the screen, that the page has
// painted, so that the window drops its loading cover. The time of the frame
// goes with it: the start-up benchmark reads it from the service.
function report_painted() {
  requestAnimationFrame(() => {
    // A message posted while a frame is rendered arrives once it is painted.
    const after_paint = new MessageChannel();
    after_paint.port1.onmessage = () => {
      performance.mark("page-painted");
      // Read from the clock itself: a page whose clock is stood in for (the
      // tests' fake timers) gets no mark object back.
      const painted_at = performance.timeOrigin + performance.now();
      // Unheard, the window drops its cover by itself shortly after the page has loaded.
      request("POST", "/api/window/page_shown", { painted_at }).catch(() => {});
    };
    after_paint.port2.postMessage(null);
  });
}

async function send(path, body) {
  try {
    return await request("POST", path, body);
  } catch (error) {
    show_problem(error instanceof TypeError ? "창을 조작할 수 없습니다: 서비스에 연결되지 않았습니다." : error.message);
    return null;
  }
}

async function toggle_maximize() {
  if (await send("/api/window/toggle_maximize")) update({ window_maximized: !state.window_maximized });
}

function render_maximize_button() {
  const button = document.getElementById("win-maximize");
  const label = state.window_maximized ? "이전 크기로" : "최대화";
  button.title = label;
  button.setAttribute("aria-label", label);
  button.classList.toggle("is-maximized", state.window_maximized);
}

// The bounds after dragging one edge or corner by (dx, dy), never below the
// smallest size; the opposite edge stays where it was.
function resized(bounds, smallest, edge, dx, dy) {
  let { x, y, w, h } = bounds;
  if (edge.includes("e")) w = Math.max(smallest.w, bounds.w + dx);
  if (edge.includes("s")) h = Math.max(smallest.h, bounds.h + dy);
  if (edge.includes("w")) {
    w = Math.max(smallest.w, bounds.w - dx);
    x = bounds.x + bounds.w - w;
  }
  if (edge.includes("n")) {
    h = Math.max(smallest.h, bounds.h - dy);
    y = bounds.y + bounds.h - h;
  }
  return { x, y, w, h };
}

// Follows the pointer from pointerdown to pointerup. Screen coordinates are
// used, since the page itself moves with the window. The pointer's travel is
// kept from the first move on, so nothing is lost while the starting bounds
// are still being read; at most one bounds request is sent per animation
// frame, and none while the previous one is on its way. `bounds_for` gets the
// starting bounds, the travel and the smallest size.
function follow_pointer(down, target, bounds_for) {
  let start_bounds = null;
  let smallest = null;
  let travel = null;
  let changed = false;
  let frame = 0;
  let sending = false;

  const schedule = () => {
    if (start_bounds && changed && !sending && !frame) frame = requestAnimationFrame(flush);
  };
  const flush = async () => {
    frame = 0;
    changed = false;
    sending = true;
    await send("/api/window/set_bounds", bounds_for(start_bounds, travel.x, travel.y, smallest));
    sending = false;
    schedule();
  };
  const on_move = (event) => {
    travel = { x: Math.round(event.screenX - down.screenX), y: Math.round(event.screenY - down.screenY) };
    changed = true;
    schedule();
  };
  const on_up = () => {
    target.removeEventListener("pointermove", on_move);
    target.removeEventListener("pointerup", on_up);
    target.removeEventListener("pointercancel", on_up);
  };

  target.setPointerCapture(down.pointerId);
  target.addEventListener("pointermove", on_move);
  target.addEventListener("pointerup", on_up);
  target.addEventListener("pointercancel", on_up);
  Promise.all([send("/api/window/get_bounds"), smallest_size]).then(([bounds, size]) => {
    start_bounds = bounds;
    smallest = size;
    schedule();
  });
}
