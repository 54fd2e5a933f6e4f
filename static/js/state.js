// The page's copy of the working state, and who is told when it changes.

export const state = {
  student_list: [],
  sep_data: [],
  join_data: [],
  num_classes: 0,
  filename: "",
  result: null,
  // Undo steps the service still holds; null while unknown (after a page load).
  undo_remaining: null,
  // Verification report of the current result, or null when none was asked for.
  report: null,
};

const listeners = [];
// Fields changed since the views were last drawn, or null when they are up to date.
let changed_since_drawn = null;

export function subscribe(listener) {
  listeners.push(listener);
}

// Applies a patch at once. The views are told in the next animation frame,
// with every field changed until then, so that they draw once per frame.
export function update(patch) {
  Object.assign(state, patch);
  if (changed_since_drawn === null) {
    changed_since_drawn = new Set();
    requestAnimationFrame(draw);
  }
  for (const field of Object.keys(patch)) changed_since_drawn.add(field);
}

function draw() {
  const changed = changed_since_drawn;
  changed_since_drawn = null;
  for (const listener of listeners) listener(changed);
}
