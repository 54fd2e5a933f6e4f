// One student on a class card: new number, name, group marks, gender, score
// and former class and number. A row element is made once and then only
// rewritten where what it shows has changed.

import { cell_text, score_text } from "./format.js";
import { gender_kind } from "./genders.js";
import { html, set_html } from "./html.js";
import { key_of } from "./student_key.js";

const prototype = document.createElement("template");
set_html(
  prototype,
  html`<li role="option" aria-selected="false" draggable="true" tabindex="-1" data-action="select-student"><span class="s-no"></span><span class="s-name"></span><span class="s-marks"></span><span class="s-sex"></span><span class="s-score"></span><span class="s-orig"></span></li>`,
);

// The texts each row element shows now.
const shown = new WeakMap();

// Every value a row shows, as one text: rows with equal texts look the same.
// Made from the values as they come, which is quicker than their shown texts
// for every student of a district on every change.
export function student_text(row) {
  return `${row["번호"]}\u0000${row["이름"]}\u0000${row["성별"]}\u0000${row["성적"]}\u0000${row["기존반"]}\u0000${row["기존번호"]}`;
}

// The student a row element shows: the name and the former class and number
// as the result row gives them, and its key.
export function student_of(element) {
  const [, name, , , former_class, former_number] = shown.get(element);
  return { name, former_class, former_number, key: key_of(former_class, former_number, name) };
}

export function new_student_row(row) {
  const element = prototype.content.firstElementChild.cloneNode(true);
  show_student_row(element, row);
  return element;
}

// Rewrites the parts of the row element that differ from the result row.
export function show_student_row(element, row) {
  const texts = texts_of(row);
  const before = shown.get(element) ?? [];
  if (texts.every((text, index) => text === before[index])) return;
  const [number, name, sex, score, former_class, former_number] = texts;
  const [number_cell, name_cell, , sex_cell, score_cell, former_cell] = element.children;
  if (number !== before[0]) number_cell.textContent = number;
  if (name !== before[1]) {
    name_cell.textContent = name;
    element.dataset.name = name;
  }
  if (sex !== before[2]) {
    sex_cell.textContent = sex;
    sex_cell.className = `s-sex ${gender_kind(sex)}`;
  }
  if (score !== before[3]) score_cell.textContent = score;
  if (former_class !== before[4] || former_number !== before[5]) {
    former_cell.textContent = `${former_class}-${former_number}`;
    former_cell.title = `기존 ${former_class}반 ${former_number}번`;
  }
  shown.set(element, texts);
}

function texts_of(row) {
  return [
    String(row["번호"] ?? ""),
    cell_text(row["이름"]),
    cell_text(row["성별"]),
    score_text(row["성적"]),
    String(row["기존반"] ?? ""),
    String(row["기존번호"] ?? ""),
  ];
}
