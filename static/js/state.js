// The page's copy of the working state, and who is told when it changes.

import { NO_GROUP_STATUS } from "./roster_checks.js";

export const state = {
  student_list: [],
  sep_data: [],
  join_data: [],
  num_classes: 0,
  filename: "",
  result: null,
  // Undo steps the service still holds.
  undo_remaining: 0,
  // Verification report of the current result, or null when none was asked for.
  report: null,
  // How the assignment groups and matches the entries of the group lists
  // (/api/group_status), and the roster positions of the scores it cannot
  // read; taken in together with the roster and lists they describe.
  group_status: NO_GROUP_STATUS,
  unreadable_scores: [],
  // The last balance proposal: its swaps and measures, and the result it made.
  balance: null,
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
