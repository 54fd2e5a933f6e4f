// Whether the result on screen was made, or last verified, with the group
// lists as they are now.
//
// The store keeps the group lists of the latest assignment or verification in
// the browser's storage, with a fingerprint of the result it showed then, and
// carries the fingerprint along as moves, undo and reorders change the result.
// After a reload or a restart those lists count only while the result is
// still the one they were kept with. Of any other result the page cannot tell
// which lists it was made with: it claims nothing and follows the lists from
// then on.

// Marks the records this page has followed since it started: a record kept by
// an earlier page counts only while its result is still the one shown.
const THIS_PAGE = Math.random().toString(36).slice(2);

// The record after the result shown changed: { groups, result, page }, or null without a result.
export function follow_result(kept, { result, sep_data, join_data }) {
  if (!result) return null;
  const fingerprint = result_fingerprint(result);
  const still_known = kept && (kept.page === THIS_PAGE || kept.result === fingerprint);
  return { groups: still_known ? kept.groups : groups_text(sep_data, join_data), result: fingerprint, page: THIS_PAGE };
}

// The record of a result that was just made or verified with the group lists as they are.
export function made_with_current_groups({ result, sep_data, join_data }) {
  return result ? { groups: groups_text(sep_data, join_data), result: result_fingerprint(result), page: THIS_PAGE } : null;
}

export function result_stale({ result, result_groups, sep_data, join_data }) {
  return Boolean(result) && result_groups?.groups !== groups_text(sep_data, join_data);
}

function groups_text(sep_data, join_data) {
  return JSON.stringify([sep_data, join_data]);
}

// A short text that tells results apart: FNV-1a over the class lists' names.
export function result_fingerprint(result) {
  const text = JSON.stringify(result.classes);
  let hash = 0x811c9dc5;
  for (let index = 0; index < text.length; index++) hash = Math.imul(hash ^ text.charCodeAt(index), 0x01000193);
  return `${(hash >>> 0).toString(16)}/${text.length}`;
}
