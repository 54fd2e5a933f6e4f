// The preview of a roster file before it replaces the roster: what the import
// understood (sheet, header row, the column of each field with its first
// values), the counts, the first and last students, the rows set aside, the
// errors that block the load and the warnings that do not. Every control
// changes the import's choices and asks the service for the preview again.

import { register_actions, run_action } from "./action_registry.js";
import { apply_import, cancel_import, load_roster, preview_import } from "./actions.js";
import { cell_text } from "./format.js";
import { html, set_html } from "./html.js";
import { IMPORT_FIELDS, TAKE_BACK_KINDS, choices_with, places_text } from "./import_choices.js";
import { state, subscribe } from "./state.js";
import { show_view } from "./view_tabs.js";

const SHOWN_COLUMNS = ["반", "번호", "이름", "성별", "성적"];
const KIND_LABELS = { total: "합계·평균 행", hidden: "숨긴 행", leaver: "전출·자퇴 등" };

let view;

export function setup_import_view(section) {
  view = section;
  register_actions({
    "import-choose": async () => {
      const loaded = await load_roster();
      if (loaded) show_view(loaded === "previewed" ? "import" : "roster");
    },
    "import-apply": async () => {
      if (await apply_import(state.import_preview.choices)) show_view("roster");
    },
    "import-cancel": () => {
      cancel_import();
      show_view("roster");
    },
    "import-change": (change) => preview_import(choices_with(state.import_preview.choices, change)),
  });
  view.addEventListener("change", on_change);
  subscribe((changed) => {
    if (changed.has("import_preview")) render();
  });
  render();
}

// A control of the preview changed: its data-* attributes say what it chooses.
function on_change(event) {
  const control = event.target;
  const { field, sheet, choice, kind } = control.dataset;
  if (field) run_action("import-change", { field, column: control.value });
  else if (sheet) run_action("import-change", { sheet, on: control.checked });
  else if (kind) run_action("import-change", { take_back: kind, on: control.checked });
  else if (choice === "header_row") run_action("import-change", { header_row: control.value });
  else if (choice) run_action("import-change", { [choice]: control.checked });
}

function render() {
  const preview = state.import_preview;
  if (!preview) {
    set_html(view, html`<div class="empty-state">
      <svg viewBox="0 0 24 24" aria-hidden="true"><path d="M4 7h6l2 2h8v10H4z"/></svg>
      <h2>미리 볼 명단 파일이 없습니다</h2>
      <p>명단 파일(.xlsx, .xls, .csv, .ods)을 고르면 불러오기 전에 무엇을 어떻게 읽었는지 여기에서 보여 드립니다.</p>
      <div class="empty-actions"><button type="button" class="btn btn-primary" data-action="import-choose">명단 파일 고르기</button></div>
    </div>`);
    return;
  }
  const blocked = preview.errors.length > 0;
  set_html(view, html`
    <div class="view-head">
      <div>
        <h1>명단 미리 보기</h1>
        <p class="view-sub" id="import-file">${preview.file} · ${preview.choices.sheets.join(", ")} · ${preview.header_note}</p>
      </div>
      <div class="import-actions">
        ${blocked ? html`<button type="button" class="btn" data-action="save-template" title="반, 번호, 이름, 성별, 성적 열 제목과 예시 학생 3명">명단 양식 저장</button>` : ""}
        <button type="button" class="btn" data-action="import-choose">다른 파일 고르기</button>
        <button type="button" class="btn btn-quiet" data-action="import-cancel">취소</button>
        <button type="button" class="btn btn-primary" id="import-apply" data-action="import-apply" ${blocked ? "disabled" : ""}
          title="${blocked ? "오류를 고친 뒤 불러올 수 있습니다" : "지금 명단을 이 명단으로 바꿉니다"}">이 명단 불러오기</button>
      </div>
    </div>
    <div class="import-body">
      <div class="import-side">
        ${counts_html(preview.counts)}
        ${issues_html(preview.errors, "check-error")}
        ${issues_html(preview.warnings, "")}
        ${preview.id_samples.length ? html`<p class="import-note">학번 나누기 예: ${preview.id_samples.join(" · ")}</p>` : ""}
        ${set_aside_html(preview)}
      </div>
      <div class="import-main">
        ${sheets_html(preview)}
        ${columns_html(preview)}
        ${rows_html(preview)}
      </div>
    </div>`);
}

function counts_html(counts) {
  const range = counts.score_min === null ? "없음" : `${cell_text(counts.score_min)} ~ ${cell_text(counts.score_max)}`;
  const aside = Object.values(counts.set_aside).reduce((a, b) => a + b, 0);
  return html`<div class="import-counts summary">
    <span class="chip">학생 <b id="import-count">${counts.students}</b>명</span>
    <span class="chip chip-boy">남 <b>${counts["남"]}</b></span>
    <span class="chip chip-girl">여 <b>${counts["여"]}</b></span>
    <span class="chip">성적 <b>${range}</b></span>
    ${counts.blank_scores ? html`<span class="chip chip-other">빈 성적 <b>${counts.blank_scores}</b></span>` : ""}
    ${aside ? html`<span class="chip chip-other">뺀 행 <b>${aside}</b></span>` : ""}
  </div>`;
}

function issues_html(issues, kind) {
  if (!issues.length) return "";
  return html`<ul class="check-list import-issues" id="${kind ? "import-errors" : "import-warnings"}">
    ${issues.map((issue) => html`<li class="${kind}">${issue.msg}${issue.places.length ? html` <span class="import-places">(${places_text(issue.places)})</span>` : ""}</li>`)}
  </ul>`;
}

function set_aside_html(preview) {
  if (!preview.set_aside.length) return "";
  const kinds = [...new Set(preview.set_aside.map((row) => row.kind))].filter((kind) => TAKE_BACK_KINDS.includes(kind));
  return html`<details class="import-aside">
    <summary>학생에서 뺀 행 ${preview.set_aside.filter((row) => !row.taken_back).length}개</summary>
    <div class="import-take-back">
      ${kinds.map((kind) => html`<label><input type="checkbox" data-kind="${kind}" ${preview.choices.take_back.includes(kind) ? "checked" : ""}> ${KIND_LABELS[kind]}도 학생으로 읽기</label>`)}
    </div>
    <ul>${preview.set_aside.map((row) => html`<li class="${row.taken_back ? "is-back" : ""}"><b>${row.place}</b> ${row.label}<span>${row.text}</span></li>`)}</ul>
  </details>`;
}

function sheets_html(preview) {
  const { choices } = preview;
  const several = preview.sheets.length > 1;
  return html`<div class="import-layout">
    ${several ? html`<fieldset class="import-sheets"><legend>읽을 시트</legend>
      ${preview.sheets.map((sheet) => html`<label><input type="checkbox" data-sheet="${sheet.name}" ${choices.sheets.includes(sheet.name) ? "checked" : ""}>
        ${sheet.name}<small>${sheet.header_row ? `${sheet.header_row}행 제목` : "제목 없음"}</small></label>`)}
      <label><input type="checkbox" data-choice="class_from_sheet" ${choices.class_from_sheet ? "checked" : ""}> 반을 시트 이름에서</label>
    </fieldset>` : ""}
    <label class="import-header-row">열 제목 행 <input type="number" min="1" data-choice="header_row" value="${choices.header_row}"></label>
    <label><input type="checkbox" data-choice="header_rows" ${choices.header_rows === 2 ? "checked" : ""}> 아래 행까지 두 줄 제목</label>
  </div>`;
}

function columns_html(preview) {
  const { columns } = preview;
  return html`<div class="import-fields">
    ${IMPORT_FIELDS.map((field) => {
      const chosen = preview.choices.columns[field];
      const samples = chosen === null ? "" : (columns[chosen]?.samples ?? []).join(", ");
      return html`<label class="import-field"><span>${field}</span>
        <select data-field="${field}" aria-label="${field} 열">
          <option value="" ${chosen === null ? "selected" : ""}>— 없음 —</option>
          ${columns.map((c) => html`<option value="${c.column}" ${chosen === c.column ? "selected" : ""}>${c.letter}열 ${c.header}</option>`)}
        </select>
        <small title="${samples}">${samples}</small></label>`;
    })}
  </div>`;
}

function rows_html(preview) {
  const row = (record) => html`<tr><td class="num">${record._place}</td>${SHOWN_COLUMNS.map((key) => html`<td>${cell_text(record[key] ?? "")}</td>`)}</tr>`;
  const skipped = preview.counts.students - preview.head.length - preview.tail.length;
  return html`<div class="table-wrap import-rows">
    <table class="roster-table">
      <thead><tr><th class="num">위치</th>${SHOWN_COLUMNS.map((key) => html`<th>${key}</th>`)}</tr></thead>
      <tbody>
        ${preview.head.map(row)}
        ${skipped > 0 ? html`<tr class="import-gap"><td colspan="6">… ${skipped}명 …</td></tr>` : ""}
        ${preview.tail.map(row)}
      </tbody>
    </table>
  </div>`;
}
