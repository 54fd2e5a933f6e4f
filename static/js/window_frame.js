// The window's own title bar and edges: the window has no frame of its own,
// so minimising, maximising, closing, moving and resizing go through the service.

import { request } from "./api.js";
import { show_problem } from "./toast.js";

const MIN_WIDTH = 1270;
const MIN_HEIGHT = 800;

let maximized = false;

export function setup_window_frame() {
  document.getElementById("win-minimize").addEventListener("click", () => send("/api/window/minimize"));
  document.getElementById("win-maximize").addEventListener("click", toggle_maximize);
  document.getElementById("win-close").addEventListener("click", () => send("/api/window/close"));

  const bar = document.getElementById("titlebar");
  bar.addEventListener("dblclick", (event) => {
    if (!event.target.closest("button")) toggle_maximize();
  });
  bar.addEventListener("pointerdown", (event) => {
    if (event.button !== 0 || event.target.closest("button") || maximized) return;
    follow_pointer(event, bar, (bounds, dx, dy) => ({ ...bounds, x: bounds.x + dx, y: bounds.y + dy }));
  });
  for (const edge of document.querySelectorAll("[data-edge]")) {
    edge.addEventListener("pointerdown", (event) => {
      if (event.button !== 0 || maximized) return;
      follow_pointer(event, edge, (bounds, dx, dy) => resized(bounds, edge.dataset.edge, dx, dy));
    });
  }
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
  if (!(await send("/api/window/toggle_maximize"))) return;
  maximized = !maximized;
  const button = document.getElementById("win-maximize");
  const label = maximized ? "이전 크기로" : "최대화";
  button.title = label;
  button.setAttribute("aria-label", label);
  button.classList.toggle("is-maximized", maximized);
}

// The bounds after dragging one edge or corner by (dx, dy), never below the
// window's minimum size; the opposite edge stays where it was.
function resized(bounds, edge, dx, dy) {
  let { x, y, w, h } = bounds;
  if (edge.includes("e")) w = Math.max(MIN_WIDTH, bounds.w + dx);
  if (edge.includes("s")) h = Math.max(MIN_HEIGHT, bounds.h + dy);
  if (edge.includes("w")) {
    w = Math.max(MIN_WIDTH, bounds.w - dx);
    x = bounds.x + bounds.w - w;
  }
  if (edge.includes("n")) {
    h = Math.max(MIN_HEIGHT, bounds.h - dy);
    y = bounds.y + bounds.h - h;
  }
  return { x, y, w, h };
}

// Follows the pointer from pointerdown to pointerup. Screen coordinates are
// used, since the page itself moves with the window. The pointer's travel is
// kept from the first move on, so nothing is lost while the starting bounds
// are still being read; at most one bounds request is sent per animation
// frame, and none while the previous one is on its way.
function follow_pointer(down, target, bounds_for) {
  let start_bounds = null;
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
    await send("/api/window/set_bounds", bounds_for(start_bounds, travel.x, travel.y));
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
  send("/api/window/get_bounds").then((bounds) => {
    start_bounds = bounds;
    schedule();
  });
}
