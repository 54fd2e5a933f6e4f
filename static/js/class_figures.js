// What the page counts itself from the result rows of a class: its students,
// boys, girls and others (genders.js), and the former class that the class
// holds most of against its even share.

import { gender_counts } from "./genders.js";

// For every former class: its students divided evenly over the classes,
// rounded up. rows_by_class: the result rows of each class.
export function even_shares(rows_by_class) {
  const totals = count_former_classes(rows_by_class.flat());
  const shares = new Map();
  for (const [former, total] of totals) shares.set(former, Math.ceil(total / rows_by_class.length));
  return shares;
}

// The former class whose students in this class stand furthest above its even
// share (the most students on a tie, then the first met): { former, count,
// share, excess }, or null when none of the students has a former class.
function former_mix(rows, shares) {
  let mix = null;
  for (const [former, count] of count_former_classes(rows)) {
    const share = shares.get(former);
    const excess = count - share;
    if (!mix || excess > mix.excess || (excess === mix.excess && count > mix.count)) mix = { former, count, share, excess };
  }
  return mix;
}

export function class_figures(rows, shares) {
  return { total: rows.length, ...gender_counts(rows), mix: former_mix(rows, shares) };
}

function count_former_classes(rows) {
  const counts = new Map();
  for (const row of rows) {
    const former = String(row["기존반"] ?? "");
    if (former !== "") counts.set(former, (counts.get(former) ?? 0) + 1);
  }
  return counts;
}
