// Finding students in the result by name: every row whose name holds the
// text is marked on every card, the first one is scrolled into view, and
// Enter goes on to the next.

let class_grid;
let input;
let note;
// The text searched for last, the rows marked now in card order, and the one last scrolled to.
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

// Marks the rows that hold the search text; rows shown since the last call are
// looked at too, so it follows every new result.
export function show_hits() {
  const text = input.value.trim();
  if (!text && !searched) return;
  searched = text;
  const found = [];
  if (text) {
    for (const card of class_grid.cards) {
      for (const { element } of card.rows) if (element.dataset.name.includes(text)) found.push(element);
    }
  }
  const marked = new Set(found);
  for (const element of hits) if (!marked.has(element)) element.classList.remove("is-hit");
  for (const element of found) element.classList.add("is-hit");
  for (const card of class_grid.cards) {
    card.element.classList.toggle("has-hit", card.rows.some(({ element }) => marked.has(element)));
  }
  hits = found;
  current = Math.min(current, hits.length - 1);
  note.textContent = !text ? "" : hits.length ? `${hits.length}명 찾음${hits.length > 1 ? " · Enter로 다음" : ""}` : `'${text}' 이름의 학생이 없습니다.`;
}

function go_to(index) {
  current = index;
  hits[index].scrollIntoView({ block: "nearest" });
}
