// The page's one store: its copy of the working state, what the page derives
// from it, and who is told when it changes. Views read `state` and change it
// only through update(); a derived field is worked out here, in the same call,
// from the fields it follows, so every view sees it whatever the order of set-up.

import { follow_result, result_stale } from "./result_freshness.js";
import { group_members, group_placement } from "./group_members.js";

export const NO_GROUP_STATUS = {
  sep: { entries: [], groups: [] },
  join: { entries: [], groups: [] },
};

// The figures of no class lists (/api/class_figures).
export const NO_CLASS_FIGURES = { classes: [], spread: null };

export const state = {
  student_list: [],
  sep_data: [],
  join_data: [],
  num_classes: 0,
  filename: "",
  result: null,
  // What the service decides of the result's classes and shows beside their
  // statistics: boys, girls and others, the former-class mix, the score
  // spread and its verdict (/api/class_figures). Taken in with the result.
  class_figures: NO_CLASS_FIGURES,
  // Undo steps the service still holds, and undone steps it can make again.
  undo_remaining: 0,
  redo_remaining: 0,
  // Verification report of the current result, or null when none was asked for.
  report: null,
  // How the assignment groups and matches the entries of the group lists
  // (/api/group_status), and the roster positions of the scores it cannot
  // read; taken in together with the roster and lists they describe.
  group_status: NO_GROUP_STATUS,
  unreadable_scores: [],
  // The last balance proposal: its swaps and measures, and the result it made.
  balance: null,
  // Why the service could not write its state files, while it holds changes
  // that they do not ("save_error" of its replies); null once a save succeeded.
  save_error: null,
  // The import's preview of the roster file the teacher picked, shown before
  // it replaces the roster (/api/import/preview); null when none is open.
  import_preview: null,
  // How the rows of a score file matched the roster, shown before its scores
  // are merged (/api/import/scores/preview); null when none is open.
  score_preview: null,
  // Whether the window fills the screen.
  window_maximized: false,
  // Whether the teacher folded the result's charts away, kept in the
  // browser's storage so that a small screen stays as the teacher left it.
  charts_folded: false,

  // Derived (see DERIVED below).
  // The groups that name placed students, each by the keys of its members.
  group_members: [],
  // For each student key of the result: its row and the groups it is in, broken or not.
  group_placement: new Map(),
  // The group lists the result shown was made or last verified with, kept in
  // the browser's storage: { groups, result, followed } (result_freshness.js).
  result_groups: null,
  // Whether the groups changed since the result shown was made or verified.
  result_stale: false,
};

// Each derived field with the fields it follows, in the order they are worked
// out: a field may follow one derived above it.
const DERIVED = [
  { field: "group_members", from: ["group_status"], derive: (s) => group_members(s.group_status, s.result?.list) },
  { field: "group_placement", from: ["group_members", "result"], derive: (s) => group_placement(s.group_members, s.result?.list ?? []) },
  { field: "result_groups", from: ["result"], derive: (s) => follow_result(s.result_groups, s) },
  { field: "result_stale", from: ["result", "sep_data", "join_data", "result_groups"], derive: result_stale },
];

// Fields kept in the browser's storage over reloads and restarts, by key.
const KEPT = { result_groups: "hakgeup.result_groups", charts_folded: "hakgeup.charts_folded" };

const listeners = [];
// Fields changed since the views were last drawn, or null when they are up to date.
let changed_since_drawn = null;

for (const [field, key] of Object.entries(KEPT)) state[field] = read_kept(key) ?? state[field];

export function subscribe(listener) {
  listeners.push(listener);
}

// Applies a patch and works out the fields derived from it at once. The views
// are told in the next animation frame, with every field changed until then,
// so that they draw once per frame.
export function update(patch) {
  Object.assign(state, patch);
  const changed = new Set(Object.keys(patch));
  for (const { field, from, derive } of DERIVED) {
    // A derived field given in the patch is taken as given.
    if (Object.hasOwn(patch, field) || !from.some((input) => changed.has(input))) continue;
    state[field] = derive(state);
    changed.add(field);
  }
  for (const [field, key] of Object.entries(KEPT)) if (changed.has(field)) keep(key, state[field]);
  if (changed_since_drawn === null) {
    changed_since_drawn = new Set();
    requestAnimationFrame(draw);
  }
  for (const field of changed) changed_since_drawn.add(field);
}

function draw() {
  const changed = changed_since_drawn;
  changed_since_drawn = null;
  for (const listener of listeners) listener(changed);
}

function keep(key, value) {
  try {
    if (value === null) localStorage.removeItem(key);
    else localStorage.setItem(key, JSON.stringify(value));
  } catch {
    // Without storage the page still knows for as long as it stays open.
  }
}

function read_kept(key) {
  try {
    return JSON.parse(localStorage.getItem(key));
  } catch {
    return null;
  }
}
