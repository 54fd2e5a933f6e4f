// One class card: its head (name, move and order buttons), its statistics,
// its former-class mix and its students. A card keeps its elements; showing it
// again rewrites only what changed, and its students are matched row by row,
// so that a move touches the rows that came, went or got a new number.

import { place_children } from "./children.js";
import { one_decimal } from "./format.js";
import { html, set_html } from "./html.js";
import { student_key } from "./student_key.js";
import { new_student_row, show_student_row } from "./student_row.js";

// The statistics a card shows; "기타" only while some student of the result
// has a 성별 that is neither 남 nor 여.
const STAT_FIELDS = ["총원", "남", "여", "기타", "평균", "표준편차"];
const STAT_CLASSES = ["total", "boys", "girls", "other", "average", "deviation"];
const OTHER = STAT_FIELDS.indexOf("기타");

const prototype = document.createElement("template");
set_html(
  prototype,
  html`<article class="class-card">
    <header class="class-head" draggable="true" title="끌어서 반 순서 바꾸기">
      <span class="grip" aria-hidden="true">⋮⋮</span>
      <h3></h3>
      <button type="button" class="move-here btn btn-small btn-primary" data-action="move-here">여기로 옮기기</button>
      <span class="class-order">
        <button type="button" class="icon-btn" data-action="shift-class" data-shift="-1" title="앞으로">‹</button>
        <button type="button" class="icon-btn" data-action="shift-class" data-shift="1" title="뒤로">›</button>
      </span>
    </header>
    <dl class="class-stats">${STAT_FIELDS.map((field, index) => html`<div class="stat-${STAT_CLASSES[index]}"><dt>${field}</dt><dd></dd></div>`)}</dl>
    <p class="class-mix" hidden><span class="mix-label">기존반 최다</span> <b class="mix-most"></b> <span class="mix-share"></span></p>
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
    this.stats = this.element.querySelector(".class-stats");
    this.stat_boxes = [...this.stats.children];
    this.stat_values = this.stat_boxes.map((box) => box.querySelector("dd"));
    this.stat_boxes[OTHER].remove();
    this.mix = this.element.querySelector(".class-mix");
    this.list = this.element.querySelector(".student-list");
    // What the card shows now: its place, its statistics and mix texts, and
    // its rows as [{ key, element }] in list order.
    this.place = null;
    this.stat_texts = [];
    this.mix_text = null;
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

  // stats_row: the service's statistics of the class; figures: its figures
  // (/api/class_figures), or undefined; with_others: whether "기타" shows.
  show_stats(stats_row, figures, with_others) {
    const has_students = stats_row["총원"] > 0;
    const texts = [
      stats_row["총원"],
      figures?.boys ?? "–",
      figures?.girls ?? "–",
      figures?.others ?? "–",
      has_students ? one_decimal(stats_row["평균"]) : "–",
      has_students ? one_decimal(stats_row["표준편차"]) : "–",
    ].map(String);
    texts.forEach((text, index) => {
      if (this.stat_texts[index] !== text) this.stat_values[index].textContent = text;
    });
    this.stat_texts = texts;
    const other_box = this.stat_boxes[OTHER];
    if (with_others !== other_box.isConnected) {
      if (with_others) this.stats.insertBefore(other_box, this.stat_boxes[OTHER + 1]);
      else other_box.remove();
    }
    this.show_mix(figures?.former_mix ?? null);
  }

  // The former class this class holds most of against its even share.
  show_mix(mix) {
    const text = mix ? `${mix.former_class}\u0000${mix.count}\u0000${mix.share}` : "";
    if (text === this.mix_text) return;
    this.mix_text = text;
    this.mix.hidden = !mix;
    if (!mix) return;
    const former = mix.former_class;
    this.mix.querySelector(".mix-most").textContent = `${former}반 ${mix.count}명`;
    this.mix.querySelector(".mix-share").textContent = `고르게 ${mix.share}명`;
    this.mix.classList.toggle("is-over", mix.count - mix.share > 1);
    this.mix.title =
      `이 반에는 기존 ${former}반 학생이 ${mix.count}명으로 고른 몫보다 가장 많습니다. ` +
      `기존 ${former}반 학생을 모든 반에 고르게 나누면 한 반에 ${mix.share}명입니다.`;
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
