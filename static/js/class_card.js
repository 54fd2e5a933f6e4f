// One class card: its head (name, move and order buttons), its statistics,
// its former-class mix and its students. A card keeps its elements; showing it
// again rewrites only what changed. Its list draws only the rows in view and a
// few around them, space standing in for the rest, so that a class of 330
// students costs what one of forty does; the rows drawn are matched by
// student, so that a move touches the rows that came, went or got a new number.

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
// The height of every row and the list's padding above it, as result_view.css
// gives them.
const ROW_HEIGHT = 24;
const LIST_PADDING_TOP = 4;
// Rows drawn above and below those in view, so that scrolling a little draws nothing.
const EXTRA_ROWS = 12;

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

// The space of the rows not drawn above or below those in view.
function new_spacer() {
  const spacer = document.createElement("li");
  spacer.className = "s-spacer";
  spacer.setAttribute("aria-hidden", "true");
  return spacer;
}

// How many rows the tallest list shows: a list is never taller than the window.
function rows_in_view() {
  return Math.ceil(window.innerHeight / ROW_HEIGHT);
}

export class ClassCard {
  // decorate(element, key): marks a row element just drawn as the result view
  // marks its students (groups, balance, search).
  constructor(decorate) {
    this.decorate = decorate;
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
    // What the card shows now: its place, its statistics and mix texts.
    this.place = null;
    this.stat_texts = [];
    this.mix_text = null;
    // Every student of the class in list order: { id, key, row }, id telling
    // namesakes of one key apart.
    this.rows = [];
    // The text of every row, joined: equal texts show the same students.
    this.students_text = null;
    // The element of each row drawn now or before, by id; the rows drawn now,
    // [first, last) of this.rows; the first row in view, as last scrolled.
    this.elements = new Map();
    this.drawn = { first: 0, last: 0 };
    this.first_in_view = 0;
    this.spacers = [new_spacer(), new_spacer()];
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
    const seen = new Map();
    this.rows = rows.map((row) => {
      const key = student_key(row);
      const namesakes = seen.get(key) ?? 0;
      seen.set(key, namesakes + 1);
      return { id: `${key}\u0000${namesakes}`, key, row };
    });
    const ids = new Set(this.rows.map((row) => row.id));
    for (const id of this.elements.keys()) if (!ids.has(id)) this.elements.delete(id);
    this.drawn = { first: 0, last: 0 };
    this.draw();
  }

  // The list was scrolled to scroll_top: the rows now in view are drawn.
  scrolled(scroll_top = this.list.scrollTop) {
    this.first_in_view = Math.max(0, Math.floor((scroll_top - LIST_PADDING_TOP) / ROW_HEIGHT));
    this.draw();
  }

  // Draws the rows in view unless they are drawn already; the rows that stay
  // drawn keep their elements and place.
  draw() {
    const count = this.rows.length;
    const first_in_view = Math.min(this.first_in_view, count);
    const last_in_view = Math.min(count, first_in_view + rows_in_view());
    const { first, last } = this.drawn;
    if (last > first && first_in_view >= first && last_in_view <= last) return;
    this.drawn = { first: Math.max(0, first_in_view - EXTRA_ROWS), last: Math.min(count, last_in_view + EXTRA_ROWS) };
    const [above, below] = this.spacers;
    const elements = [above];
    for (let position = this.drawn.first; position < this.drawn.last; position++) elements.push(this.row_element(position));
    elements.push(count === 0 ? empty_list.content.firstElementChild.cloneNode(true) : below);
    place_children(this.list, elements);
    above.style.height = `${this.drawn.first * ROW_HEIGHT}px`;
    below.style.height = `${(count - this.drawn.last) * ROW_HEIGHT}px`;
    this.set_keyboard_entry();
  }

  // The element of the row at `position`, made or brought up to date.
  row_element(position) {
    const { id, key, row } = this.rows[position];
    let element = this.elements.get(id);
    if (element) show_student_row(element, row);
    else this.elements.set(id, (element = new_student_row(row)));
    const place = String(position + 1);
    if (element.getAttribute("aria-posinset") !== place) element.setAttribute("aria-posinset", place);
    const size = String(this.rows.length);
    if (element.getAttribute("aria-setsize") !== size) element.setAttribute("aria-setsize", size);
    this.decorate(element, key);
    return element;
  }

  // The keyboard enters the list at its first row drawn, or stays on the row it is on.
  set_keyboard_entry() {
    const holds_focus = this.list.contains(document.activeElement);
    this.drawn_rows().forEach(({ element }, index) => {
      const tab_index = (holds_focus ? element === document.activeElement : index === 0) ? 0 : -1;
      if (element.tabIndex !== tab_index) element.tabIndex = tab_index;
    });
  }

  // The rows drawn now: [{ key, element }] in list order.
  drawn_rows() {
    const drawn = [];
    for (let position = this.drawn.first; position < this.drawn.last; position++) {
      const { id, key } = this.rows[position];
      drawn.push({ key, element: this.elements.get(id) });
    }
    return drawn;
  }

  // The position in the list of the student with this key, or -1.
  position_of(key) {
    return this.rows.findIndex((row) => row.key === key);
  }

  // The position of a row element drawn now, or -1.
  position_of_element(element) {
    const position = this.drawn_rows().findIndex((row) => row.element === element);
    return position < 0 ? -1 : this.drawn.first + position;
  }

  // The element of the row at `position` when it is drawn now, else null.
  element_at(position) {
    if (position < this.drawn.first || position >= this.drawn.last) return null;
    return this.elements.get(this.rows[position].id);
  }

  // Scrolls the list, and only the list, until the row at `position` is in
  // view, and returns its element.
  reveal(position) {
    const top = LIST_PADDING_TOP + position * ROW_HEIGHT;
    const { scrollTop, clientHeight } = this.list;
    if (top < scrollTop) this.list.scrollTop = top;
    else if (top + ROW_HEIGHT > scrollTop + clientHeight) this.list.scrollTop = top + ROW_HEIGHT - clientHeight;
    this.scrolled();
    return this.elements.get(this.rows[position].id);
  }
}
