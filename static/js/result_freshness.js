// Whether the result on screen was made, or last verified, with the group
// lists as they are now; when it was not, the result view says so.
//
// The page keeps the group lists of the latest assignment or verification in
// the browser's local storage, with a fingerprint of the result it showed
// then, and carries the fingerprint along as moves, undo and reorders change
// the result. After a reload or a restart those lists count only while the
// result is still the one they were kept with. Of any other result the page
// cannot tell which lists it was made with: it claims nothing and follows the
// lists from then on.

import { state, subscribe } from "./state.js";

const STORE_KEY = "hakgeup.result_groups";

// { groups, result }: the group lists' text and the result's fingerprint; null without a result.
let kept = read_kept();
// Whether kept has followed every result shown since the page started.
let following = false;
let note;

export function setup_result_freshness(element) {
  note = element;
  subscribe((changed) => {
    if (changed.has("result")) follow_result();
    if (changed.has("result") || changed.has("sep_data") || changed.has("join_data")) show_note();
  });
}

// The result shown now was made, or verified, with the group lists as they are now.
export function result_matches_groups() {
  keep(state.result ? { groups: groups_text(), result: fingerprint(state.result) } : null);
  show_note();
}

function show_note() {
  note.hidden = !state.result || kept?.groups === groups_text();
}

function follow_result() {
  if (!state.result) {
    keep(null);
  } else {
    const result = fingerprint(state.result);
    if (kept && (following || kept.result === result)) keep({ groups: kept.groups, result });
    else keep({ groups: groups_text(), result });
  }
  following = true;
}

function groups_text() {
  return JSON.stringify([state.sep_data, state.join_data]);
}

// A short text that tells results apart: FNV-1a over the class lists' names.
function fingerprint(result) {
  const text = JSON.stringify(result.classes);
  let hash = 0x811c9dc5;
  for (let index = 0; index < text.length; index++) hash = Math.imul(hash ^ text.charCodeAt(index), 0x01000193);
  return `${(hash >>> 0).toString(16)}/${text.length}`;
}

function keep(value) {
  kept = value;
  try {
    if (value) localStorage.setItem(STORE_KEY, JSON.stringify(value));
    else localStorage.removeItem(STORE_KEY);
  } catch {
    // Without storage the page still knows for as long as it stays open.
  }
}

function read_kept() {
  try {
    return JSON.parse(localStorage.getItem(STORE_KEY));
  } catch {
    return null;
  }
}
