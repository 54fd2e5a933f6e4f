// The hand adjustments of a result: drag a student to another class, drag a
// class to another place, or do both from the keyboard (choose a student,
// then the class it goes to; the arrow buttons move a class one place). While
// a student is dragged, a strip of every class stands at the foot of the view,
// so that any class takes the drop without scrolling.

import { may_run, register_actions, register_shortcut, run_action } from "./action_registry.js";
import { move_student, reorder_classes } from "./actions.js";
import { warn_of_broken_groups } from "./group_marks.js";
import { html, set_html } from "./html.js";
import { state } from "./state.js";
import { student_of } from "./student_row.js";

let class_grid;
let grid;
let strip;
// The student chosen for a keyboard or click move: { student, from, row } with
// student as student_of gives it, from counted from 0 and row its element.
let selected = null;
// What is being dragged, { kind: "student", student, from } or { kind: "class",
// index }, with the element dragged.
let dragging = null;
// A selector of the element to focus once the next result is shown.
let focus_after_render = null;
// The element that had the focus when an undo or redo began, and the key of
// its student when it is a student row: it gets the focus back afterwards.
let focus_to_keep = null;
// The student being moved, to highlight (and focus after a keyboard move)
// once the result after the move is shown: { student, to, focus }.
let moved = null;
// How long a moved student stays highlighted, and the timer of each highlight.
const MOVED_MS = 1500;
const BROKE_GROUP_MS = 3000;
const highlights = new Map();
// The element that shows the drop mark, where it goes in the next animation
// frame, and that frame.
let marked = null;
let next_mark = null;
let mark_frame = 0;

// cards: the class cards (ClassGrid); drop_strip: the strip of class
// targets shown while a student is dragged.
export function setup_result_moves(cards, drop_strip) {
  class_grid = cards;
  grid = cards.element;
  strip = drop_strip;
  register_actions({
    "select-student": (row) => select(row.getAttribute("aria-selected") === "true" ? null : row),
    // A double click chooses the student, as Enter does, whatever its first click did.
    "choose-student": select,
    "move-here": (button) => {
      if (selected) move(selected.student, selected.from, class_index_of(button), true);
    },
    "shift-class": shift_class,
    "move-student": move,
    "reorder-classes": reorder_classes,
  });
  register_actions({ "cancel-selection": cancel_selection }, { anytime: true });
  register_shortcut("Escape", "cancel-selection", { in_text_fields: true });
  grid.addEventListener("keydown", on_grid_key);
  grid.addEventListener("dblclick", (event) => {
    const row = event.target.closest("li[data-name]");
    if (row) run_action("choose-student", row);
  });
  grid.addEventListener("dragstart", on_drag_start);
  grid.addEventListener("dragend", end_drag);
  for (const target of [grid, strip]) {
    target.addEventListener("dragover", on_drag_over);
    target.addEventListener("drop", on_drop);
  }
}

// Runs an undo or redo (`step`) and gives the focus back to where it was once
// its result is shown: the same control, or the row of the same student.
export function keeping_focus(step) {
  return () => {
    const element = document.activeElement;
    const row = element?.closest?.("li[data-name]");
    focus_to_keep = element && element !== document.body ? { element, key: row ? student_of(row).key : null } : null;
    return step();
  };
}

function restore_focus() {
  const kept = focus_to_keep;
  focus_to_keep = null;
  if (!kept || (document.activeElement && document.activeElement !== document.body)) return;
  if (kept.element.isConnected) {
    kept.element.focus();
    return;
  }
  const found = kept.key && class_grid.find(kept.key);
  if (found) found.card.reveal(found.position).focus();
}

// Cancels a pending keyboard move; true when there was one.
function cancel_selection() {
  if (!selected) return false;
  select(null);
  return true;
}

// A new result is shown: nothing is chosen any more, and the focus goes where
// the last move asked for.
export function result_shown() {
  select(null);
  if (focus_after_render) grid.querySelector(focus_after_render)?.focus();
  focus_after_render = null;
  if (moved) show_moved(moved);
  moved = null;
  restore_focus();
}

// The row of the student just moved is highlighted for a moment, in red when
// the move broke one of its groups, which is told as well.
function show_moved({ student, to, focus }) {
  const broke_a_group = warn_of_broken_groups(student);
  const card = class_grid.cards[to];
  const position = card ? card.position_of(student.key) : -1;
  if (position < 0) return;
  // A row out of view is brought into its list's view only for the keyboard.
  const row = focus ? card.reveal(position) : card.element_at(position);
  if (!row) return;
  flash(row, broke_a_group);
  if (focus) row.focus();
}

// A highlight that holds for a moment and then goes at once: no frames are
// drawn for it in between, which a fading highlight would cost every move.
function flash(row, broke_a_group) {
  clearTimeout(highlights.get(row));
  row.dataset.moved = broke_a_group ? "broke-group" : "yes";
  const end = () => {
    row.removeAttribute("data-moved");
    highlights.delete(row);
  };
  highlights.set(row, setTimeout(end, broke_a_group ? BROKE_GROUP_MS : MOVED_MS));
}

function class_index_of(element) {
  return Number(element.closest(".class-card").dataset.class);
}

function select(row) {
  selected?.row.setAttribute("aria-selected", "false");
  grid.querySelector(".is-source")?.classList.remove("is-source");
  selected = row ? { student: student_of(row), from: class_index_of(row), row } : null;
  grid.classList.toggle("has-selection", Boolean(row));
  if (!row) return;
  row.setAttribute("aria-selected", "true");
  row.closest(".class-card").classList.add("is-source");
}

// from and to count classes from 0.
function move(student, from, to, focus) {
  moved = { student, to, focus };
  move_student(student, from + 1, to + 1).then((made) => {
    if (!made) moved = null;
  });
}

// The arrow buttons of a class head move the class one place.
function shift_class(button) {
  const index = class_index_of(button);
  const step = Number(button.dataset.shift);
  const target = index + step;
  focus_after_render = `.class-card[data-class="${target}"] [data-shift="${step}"]`;
  reorder_classes(index, step < 0 ? target : target + 1);
}

function on_grid_key(event) {
  const row = event.target.closest("li[data-name]");
  if (!row) return;
  if (event.key === "ArrowDown" || event.key === "ArrowUp") {
    const card = class_grid.card_of(row);
    const position = card.position_of_element(row) + (event.key === "ArrowDown" ? 1 : -1);
    if (position < 0 || position >= card.rows.length) return;
    event.preventDefault();
    const next = card.reveal(position);
    row.tabIndex = -1;
    next.tabIndex = 0;
    next.focus();
  } else if (event.key === "Enter" || event.key === " ") {
    event.preventDefault();
    run_action("select-student", row);
  }
}

function on_drag_start(event) {
  const row = event.target.closest?.("li[data-name]");
  const head = event.target.closest?.(".class-head");
  if (!may_run(row ? "move-student" : "reorder-classes")) {
    event.preventDefault();
    return;
  }
  if (row) {
    dragging = { kind: "student", student: student_of(row), from: class_index_of(row), element: row };
    event.dataTransfer.setData("text/plain", row.dataset.name);
  } else if (head) {
    dragging = { kind: "class", index: class_index_of(head), element: head.closest(".class-card") };
    event.dataTransfer.setData("text/plain", head.textContent.trim());
  } else {
    return;
  }
  dragging.element.classList.add("is-dragging");
  event.dataTransfer.effectAllowed = "move";
  grid.classList.add(`dragging-${dragging.kind}`);
  document.body.classList.add("has-drag");
  if (dragging.kind === "student") show_strip(dragging.from);
}

// One target for each class but the one the student leaves.
function show_strip(from) {
  const stats = state.result?.stats ?? [];
  set_html(
    strip,
    html`<span class="drop-strip-label">여기에 놓아 옮기기</span>${stats.map((row, index) =>
      index === from
        ? ""
        : html`<span class="drop-target" data-drop-class="${index}">${row["학급"]} <small>${row["총원"]}명</small></span>`,
    )}`,
  );
  strip.hidden = false;
}

// Where a drop on this card or class target would go: the class itself for a
// student; the gap before or after the card for a class.
function drop_place(event) {
  const card = event.target.closest?.(".class-card, [data-drop-class]");
  if (!card || !dragging) return null;
  const index = Number(card.dataset.class ?? card.dataset.dropClass);
  if (dragging.kind === "student") return index === dragging.from ? null : { card, index, mark: "drop-into" };
  if (!card.classList.contains("class-card")) return null;
  const box = card.getBoundingClientRect();
  const before = event.clientX < box.left + box.width / 2;
  return { card, gap: before ? index : index + 1, mark: before ? "drop-before" : "drop-after" };
}

function clear_marks() {
  marked?.classList.remove("drop-into", "drop-before", "drop-after");
  marked = null;
}

function on_drag_over(event) {
  const place = drop_place(event);
  if (!place) return;
  event.preventDefault();
  event.dataTransfer.dropEffect = "move";
  next_mark = place;
  if (!mark_frame) mark_frame = requestAnimationFrame(show_mark);
}

// The mark follows the pointer once a frame, however often it moves.
function show_mark() {
  mark_frame = 0;
  const { card, mark } = next_mark;
  if (card.classList.contains(mark)) return;
  clear_marks();
  card.classList.add(mark);
  marked = card;
}

function on_drop(event) {
  const place = drop_place(event);
  const source = dragging;
  end_drag();
  if (!place) return;
  event.preventDefault();
  if (source.kind === "student") {
    run_action("move-student", source.student, source.from, place.index, false);
  } else if (place.gap !== source.index && place.gap !== source.index + 1) {
    run_action("reorder-classes", source.index, place.gap);
  }
}

function end_drag() {
  dragging?.element.classList.remove("is-dragging");
  dragging = null;
  cancelAnimationFrame(mark_frame);
  mark_frame = 0;
  clear_marks();
  strip.hidden = true;
  strip.replaceChildren();
  document.body.classList.remove("has-drag");
  grid.classList.remove("dragging-student", "dragging-class");
}
