// The roster: every student of the loaded workbook, searchable by name.

import { cell_text } from "./format.js";
import { html, set_html } from "./html.js";
import { state, subscribe } from "./state.js";

const LEADING_COLUMNS = ["반", "번호", "이름", "성별", "성적"];
const COLUMN_CLASSES = { "반": "col-short", "번호": "col-short", "성별": "col-short", "성적": "num col-score" };

let view;

export function setup_roster_view() {
  view = document.getElementById("view-roster");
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
      <p>학생기초자료 엑셀 파일(시트 "성적기초자료")을 불러오면 여기에 학생들이 보입니다.</p>
      <div class="empty-actions">
        <button type="button" class="btn btn-primary" data-action="load-roster">명단 불러오기</button>
        <button type="button" class="btn" data-action="save-template">빈 양식 저장</button>
      </div>
    </div>
    <div class="roster-body" id="roster-body">
      <div class="toolbar">
        <label class="search">
          <svg viewBox="0 0 24 24" aria-hidden="true"><circle cx="11" cy="11" r="6.5"/><path d="M16 16l4.5 4.5"/></svg>
          <input type="search" id="roster-search" placeholder="이름으로 찾기" aria-label="이름으로 찾기" autocomplete="off">
        </label>
        <span class="toolbar-note" id="roster-found" aria-live="polite"></span>
      </div>
      <div class="table-wrap">
        <table class="roster-table">
          <thead id="roster-head"></thead>
          <tbody id="roster-rows"></tbody>
        </table>
      </div>
    </div>`,
  );
  view.querySelector("#roster-search").addEventListener("input", render_rows);
  subscribe((changed) => {
    if (changed.has("student_list") || changed.has("filename")) render();
  });
}

function columns_of(students) {
  const seen = new Set();
  for (const student of students) for (const key of Object.keys(student)) seen.add(key);
  const rest = [...seen].filter((key) => !LEADING_COLUMNS.includes(key)).sort();
  return [...LEADING_COLUMNS.filter((key) => seen.has(key)), ...rest];
}

function render() {
  const students = state.student_list;
  const empty = students.length === 0;
  view.querySelector("#roster-empty").hidden = !empty;
  view.querySelector("#roster-body").hidden = empty;
  view.querySelector("#roster-file").textContent = state.filename ? `파일: ${state.filename}` : "";
  const boys = students.filter((student) => student["성별"] === "남").length;
  set_html(
    view.querySelector("#roster-summary"),
    empty
      ? html``
      : html`<span class="chip">총 <b>${students.length}</b>명</span>
       <span class="chip chip-boy">남 <b>${boys}</b></span>
       <span class="chip chip-girl">여 <b>${students.length - boys}</b></span>`,
  );
  set_html(
    view.querySelector("#roster-head"),
    html`<tr><th class="num">#</th>${columns_of(students).map((key) => html`<th class="${COLUMN_CLASSES[key] ?? ""}">${key}</th>`)}</tr>`,
  );
  render_rows();
}

function render_rows() {
  const query = view.querySelector("#roster-search").value.trim();
  const columns = columns_of(state.student_list);
  const rows = [];
  state.student_list.forEach((student, index) => {
    if (query && !cell_text(student["이름"]).includes(query)) return;
    const cells = columns.map((key) => {
      const text = cell_text(student[key]);
      const shown = key === "성별" && text ? html`<span class="s-sex ${text === "남" ? "boy" : "girl"}">${text}</span>` : text;
      return html`<td class="${COLUMN_CLASSES[key] ?? ""}">${shown}</td>`;
    });
    rows.push(html`<tr><td class="num muted">${index + 1}</td>${cells}</tr>`);
  });
  set_html(
    view.querySelector("#roster-rows"),
    rows.length
      ? html`${rows}`
      : html`<tr><td class="no-match" colspan="${columns.length + 1}">'${query}' 이름의 학생이 없습니다.</td></tr>`,
  );
  view.querySelector("#roster-found").textContent = query ? `${rows.length}명 찾음` : "";
}
