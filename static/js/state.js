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

export function subscribe(listener) {
  listeners.push(listener);
}

// Applies a patch and tells every listener which fields changed.
export function update(patch) {
  Object.assign(state, patch);
  const changed = new Set(Object.keys(patch));
  for (const listener of listeners) listener(changed);
}
