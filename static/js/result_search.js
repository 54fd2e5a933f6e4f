// Finding students in the result by name: every student whose name holds the
// text is marked on every card, the first one is scrolled into view, and
// Enter goes on to the next.

import { cell_text } from "./format.js";

let class_grid;
let input;
let note;
// The text searched for last, the students found in card order as
// { card, position }, and the one last scrolled to.
let searched = "";
let hits = [];
let current = -1;

export function setup_result_search(grid, search_input, found_note) {
  class_grid = grid;
  input = search_input;
  note = found_note;
  input.addEventListener("input", () => {
    show_hits();
    if (hits.length) go_to(0);
  });
  input.addEventListener("keydown", (event) => {
    if (event.key !== "Enter" || !hits.length) return;
    event.preventDefault();
    go_to((current + (event.shiftKey ? hits.length - 1 : 1)) % hits.length);
  });
}

// Marks the students whose names hold the search text; students shown since
// the last call are looked at too, so it follows every new result.
export function show_hits() {
  const text = input.value.trim();
  if (!text && !searched) return;
  searched = text;
  hits = [];
  for (const card of class_grid.cards) {
    const before = hits.length;
    if (text) card.rows.forEach(({ row }, position) => cell_text(row["이름"]).includes(text) && hits.push({ card, position }));
    card.element.classList.toggle("has-hit", hits.length > before);
    for (const { element } of card.drawn_rows()) mark_hit(element);
  }
  current = Math.min(current, hits.length - 1);
  note.textContent = !text ? "" : hits.length ? `${hits.length}명 찾음${hits.length > 1 ? " · Enter로 다음" : ""}` : `'${text}' 이름의 학생이 없습니다.`;
}

// Marks a row element as found or not, by the text searched for last.
export function mark_hit(element) {
  const hit = searched !== "" && element.dataset.name.includes(searched);
  if (element.classList.contains("is-hit") !== hit) element.classList.toggle("is-hit", hit);
}

function go_to(index) {
  current = index;
  const { card, position } = hits[index];
  card.reveal(position).scrollIntoView({ block: "nearest" });
}
