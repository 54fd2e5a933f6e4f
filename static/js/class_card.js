// One class card: its head (name, move and order buttons), its statistics and
// its students. A card keeps its elements; showing it again rewrites only what
// changed, and its students are matched row by row, so that a move touches the
// rows that came, went or got a new number.

import { place_children } from "./children.js";
import { one_decimal } from "./format.js";
import { html, set_html } from "./html.js";
import { new_student_row, show_student_row, student_key } from "./student_row.js";

const STAT_FIELDS = ["총원", "남", "여", "평균", "표준편차"];

const prototype = document.createElement("template");
set_html(
  prototype,
  html`<article class="class-card">
    <header class="class-head" draggable="true" title="끌어서 반 순서 바꾸기">
      <span class="grip" aria-hidden="true">⋮⋮</span>
      <h3></h3>
      <button type="button" class="move-here btn btn-small btn-primary" data-move-here>여기로 옮기기</button>
      <span class="class-order">
        <button type="button" class="icon-btn" data-shift="-1" title="앞으로">‹</button>
        <button type="button" class="icon-btn" data-shift="1" title="뒤로">›</button>
      </span>
    </header>
    <dl class="class-stats">${STAT_FIELDS.map((field) => html`<div><dt>${field}</dt><dd></dd></div>`)}</dl>
    <ol class="student-list" role="listbox"></ol>
  </article>`,
);

const empty_list = document.createElement("template");
set_html(empty_list, html`<li class="s-empty">학생이 없습니다</li>`);

export class ClassCard {
  constructor() {
    this.element = prototype.content.firstElementChild.cloneNode(true);
    this.title = this.element.querySelector("h3");
    this.earlier = this.element.querySelector('[data-shift="-1"]');
    this.later = this.element.querySelector('[data-shift="1"]');
    this.stat_values = [...this.element.querySelectorAll(".class-stats dd")];
    this.list = this.element.querySelector(".student-list");
    // What the card shows now: its place, its statistics texts, and its rows
    // as [{ key, element }] in list order.
    this.place = null;
    this.stat_texts = [];
    this.rows = [];
    // The text of every row it shows, joined: equal texts show the same students.
    this.students_text = null;
  }

  // index: the class's position (from 0) among count classes.
  show_place(index, count, label) {
    const place = `${index}/${count}/${label}`;
    if (place === this.place) return;
    this.place = place;
    this.element.dataset.class = index;
    this.element.setAttribute("aria-label", label);
    this.title.textContent = label;
    this.earlier.disabled = index === 0;
    this.earlier.setAttribute("aria-label", `${label}을 앞으로`);
    this.later.disabled = index === count - 1;
    this.later.setAttribute("aria-label", `${label}을 뒤로`);
    this.list.setAttribute("aria-label", `${label} 학생`);
  }

  show_stats(stats_row) {
    STAT_FIELDS.forEach((field, index) => {
      const value = stats_row[field];
      const shown = field === "평균" || field === "표준편차" ? (stats_row["총원"] ? one_decimal(value) : "–") : value;
      const text = String(shown ?? "");
      if (this.stat_texts[index] !== text) this.stat_values[index].textContent = text;
      this.stat_texts[index] = text;
    });
  }

  // rows: the class's result rows in list order; students_text: their texts joined.
  show_students(rows, students_text) {
    if (students_text === this.students_text) return;
    this.students_text = students_text;
    const reusable = new Map();
    for (const row of this.rows) {
      if (!reusable.has(row.key)) reusable.set(row.key, []);
      reusable.get(row.key).push(row.element);
    }
    let reused = 0;
    this.rows = rows.map((row) => {
      const key = student_key(row);
      const element = reusable.get(key)?.shift();
      if (!element) return { key, element: new_student_row(row) };
      show_student_row(element, row);
      reused++;
      return { key, element };
    });
    const elements = this.rows.length ? this.rows.map((row) => row.element) : [empty_list.content.firstElementChild.cloneNode(true)];
    // Rows that stayed are kept in the list; all new rows go in at once.
    if (reused) place_children(this.list, elements);
    else this.list.replaceChildren(...elements);
    // The first row is where the keyboard enters the list.
    this.rows.forEach((row, position) => {
      const tab_index = position === 0 ? 0 : -1;
      if (row.element.tabIndex !== tab_index) row.element.tabIndex = tab_index;
    });
  }
}
