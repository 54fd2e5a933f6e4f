// The roster: every student of the loaded workbook, searchable by name. The
// table draws only the rows in view and a few around them, with a spacer for
// the rest above and below, so that a district's 10,000 students cost what
// forty do, on loading, on scrolling and on every key of a search. Scores the
// assignment cannot read, and genders it places nowhere, are marked in their
// cells and named above the table.

import { roster_checks } from "./assign_checks.js";
import { cell_text } from "./format.js";
import { gender_counts, gender_kind } from "./genders.js";
import { html, set_html } from "./html.js";
import { ROSTER_COLUMNS } from "./roster_format.js";
import { state, subscribe } from "./state.js";

const COLUMN_CLASSES = { "반": "col-short", "번호": "col-short", "성별": "col-short", "성적": "num col-score" };
// Rows drawn above and below those in view, so that scrolling a little draws nothing.
const EXTRA_ROWS = 15;
// The height of a row until one has been drawn and measured.
const ROW_HEIGHT_GUESS = 33;

let view;
let scroller;
let table;
let rows_box;
let search;
let columns = [];
// Where in the roster the students are that the search finds: all of them without a search.
let found = [];
// The height of one row: every row is one line high.
let row_height = null;
// The rows drawn now, [first, last) among those found; null when none are.
let drawn = null;
let frame = 0;
// Roster positions of the scores the assignment cannot read.
let unreadable = new Set();

export function setup_roster_view(section) {
  view = section;
  set_html(
    view,
    html`
    <div class="view-head">
      <div>
        <h1>학생 명단</h1>
        <p class="view-sub" id="roster-file"></p>
      </div>
      <div class="summary" id="roster-summary"></div>
    </div>
    <div class="roster-empty empty-state" id="roster-empty" hidden>
      <svg viewBox="0 0 24 24" aria-hidden="true"><path d="M4 7h6l2 2h8v10H4z"/></svg>
      <h2>아직 불러온 명단이 없습니다</h2>
      <p>시트 "성적기초자료"에 반, 번호, 이름, 성별, 성적 열이 있는 엑셀 파일을 불러오면 여기에 학생들이 보입니다.
        처음이라면 예시 명단으로 먼저 써 보세요.</p>
      <div class="empty-actions">
        <button type="button" class="btn btn-primary" data-action="load-roster">명단 불러오기</button>
        <button type="button" class="btn" data-action="load-trial">예시 명단으로 체험하기</button>
        <button type="button" class="btn" data-action="save-template">명단 양식 저장</button>
      </div>
    </div>
    <div class="roster-body" id="roster-body">
      <ul class="roster-checks check-list" id="roster-checks" hidden></ul>
      <div class="toolbar">
        <label class="search">
          <svg viewBox="0 0 24 24" aria-hidden="true"><circle cx="11" cy="11" r="6.5"/><path d="M16 16l4.5 4.5"/></svg>
          <input type="search" id="roster-search" placeholder="이름으로 찾기" aria-label="이름으로 찾기" autocomplete="off">
        </label>
        <span class="toolbar-note" id="roster-found" aria-live="polite"></span>
        <button type="button" class="btn" data-action="scores-choose" title="학번 또는 반·번호와 이름으로 맞춰 성적을 가져옵니다">성적 파일 합치기</button>
      </div>
      <div class="table-wrap">
        <table class="roster-table">
          <thead id="roster-head"></thead>
          <tbody id="roster-rows"></tbody>
        </table>
      </div>
    </div>`,
  );
  scroller = view.closest(".content");
  table = view.querySelector(".roster-table");
  rows_box = view.querySelector("#roster-rows");
  search = view.querySelector("#roster-search");
  search.addEventListener("input", () => {
    find_students();
    redraw_soon();
  });
  scroller.addEventListener("scroll", () => redraw_soon(), { passive: true });
  // Showing the view and resizing the window change what is in view.
  const resized = new ResizeObserver(() => redraw_soon());
  resized.observe(view);
  resized.observe(scroller);
  subscribe((changed) => {
    if (changed.has("student_list") || changed.has("filename") || changed.has("unreadable_scores")) render();
  });
}

function columns_of(students) {
  const seen = new Set();
  for (const student of students) for (const key of Object.keys(student)) seen.add(key);
  const rest = [...seen].filter((key) => !ROSTER_COLUMNS.includes(key)).sort();
  return [...ROSTER_COLUMNS.filter((key) => seen.has(key)), ...rest];
}

function render() {
  const students = state.student_list;
  const empty = students.length === 0;
  view.querySelector("#roster-empty").hidden = !empty;
  view.querySelector("#roster-body").hidden = empty;
  view.querySelector("#roster-file").textContent = state.filename ? `파일: ${state.filename}` : "";
  const { boys, girls, others } = gender_counts(students);
  set_html(
    view.querySelector("#roster-summary"),
    empty
      ? html``
      : html`<span class="chip">총 <b>${students.length}</b>명</span>
       <span class="chip chip-boy">남 <b>${boys}</b></span>
       <span class="chip chip-girl">여 <b>${girls}</b></span>
       ${others ? html`<span class="chip chip-other" title="성별이 '남'이나 '여'가 아닌 학생">기타 <b>${others}</b></span>` : ""}`,
  );
  unreadable = new Set(state.unreadable_scores);
  const checks = roster_checks(students, state.unreadable_scores);
  const checks_box = view.querySelector("#roster-checks");
  checks_box.hidden = checks.length === 0;
  set_html(checks_box, html`${checks.map((check) => html`<li class="check-${check.level}">${check.text}</li>`)}`);
  columns = columns_of(students);
  set_html(
    view.querySelector("#roster-head"),
    html`<tr aria-rowindex="1"><th class="num">#</th>${columns.map((key) => html`<th class="${COLUMN_CLASSES[key] ?? ""}">${key}</th>`)}</tr>`,
  );
  find_students();
  draw_rows();
}

// Draws the rows in view in the next animation frame.
function redraw_soon() {
  if (frame) return;
  frame = requestAnimationFrame(() => {
    frame = 0;
    draw_rows();
  });
}

function find_students() {
  const query = search.value.trim();
  found = [];
  state.student_list.forEach((student, index) => {
    if (!query || cell_text(student["이름"]).includes(query)) found.push(index);
  });
  drawn = null;
  table.setAttribute("aria-rowcount", String(found.length + 1));
  view.querySelector("#roster-found").textContent = query ? `${found.length}명 찾음` : "";
}

// Draws the rows that are in view unless they are drawn already. Everything
// is measured first and written after, and the row height only once.
function draw_rows() {
  if (view.hidden) return;
  const height = row_height ?? ROW_HEIGHT_GUESS;
  // How far the rows begin above the top of the scrolled area.
  const top = scroller.getBoundingClientRect().top - rows_box.getBoundingClientRect().top;
  const in_view_first = Math.max(0, Math.min(found.length, Math.floor(top / height)));
  const in_view_last = Math.max(0, Math.min(found.length, Math.ceil((top + scroller.clientHeight) / height)));
  if (drawn && in_view_first >= drawn.first && in_view_last <= drawn.last) return;
  drawn = { first: Math.max(0, in_view_first - EXTRA_ROWS), last: Math.min(found.length, in_view_last + EXTRA_ROWS) };
  write_rows();
  if (row_height === null && drawn.last > drawn.first) {
    row_height = rows_box.querySelector("tr[aria-rowindex]").getBoundingClientRect().height;
    write_spacers();
  }
}

function write_rows() {
  const { first, last } = drawn;
  const query = search.value.trim();
  if (found.length === 0) {
    set_html(
      rows_box,
      query ? html`<tr><td class="no-match" colspan="${columns.length + 1}">'${query}' 이름의 학생이 없습니다.</td></tr>` : html``,
    );
    return;
  }
  const spacer = html`<tr class="roster-spacer" aria-hidden="true"><td colspan="${columns.length + 1}"></td></tr>`;
  set_html(rows_box, html`${spacer}${found.slice(first, last).map(row_html)}${spacer}`);
  write_spacers();
}

// Gives the spacers the height of the rows they stand for.
function write_spacers() {
  const [above, below] = rows_box.querySelectorAll(".roster-spacer td");
  if (!above) return;
  const height = row_height ?? ROW_HEIGHT_GUESS;
  above.style.height = `${drawn.first * height}px`;
  below.style.height = `${(found.length - drawn.last) * height}px`;
}

function row_html(index, position) {
  const student = state.student_list[index];
  const cells = columns.map((key) => {
    const text = cell_text(student[key]);
    if (key === "성별") return gender_cell(student[key], text);
    if (key === "성적" && unreadable.has(index)) {
      return html`<td class="${COLUMN_CLASSES[key]} cell-error" title="숫자가 아닌 성적입니다. 이대로는 배정할 수 없습니다.">${text}</td>`;
    }
    return html`<td class="${COLUMN_CLASSES[key] ?? ""}">${text}</td>`;
  });
  return html`<tr aria-rowindex="${drawn.first + position + 2}"><td class="num muted">${index + 1}</td>${cells}</tr>`;
}

function gender_cell(value, text) {
  const kind = gender_kind(value);
  if (kind !== "other") return html`<td class="col-short"><span class="s-sex ${kind}">${text}</span></td>`;
  return html`<td class="col-short cell-warning" title="'남'이나 '여'가 아니라서, 분리·통합 그룹에 없으면 어느 반에도 배정되지 않습니다.">${text === "" ? "" : html`<span class="s-sex other">${text}</span>`}</td>`;
}
