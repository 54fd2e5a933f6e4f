// The merge of a score file into the roster: how its rows matched the
// roster's students (by 반·번호, the name checked), the students left
// unmatched on either side, and 합치기 once nothing blocks it.

import { register_actions } from "./action_registry.js";
import { apply_scores, cancel_scores, preview_scores, preview_scores_again } from "./actions.js";
import { cell_text } from "./format.js";
import { html, set_html } from "./html.js";
import { choices_with, places_text } from "./import_choices.js";
import { merge_note, student_label } from "./score_merge.js";
import { state, subscribe } from "./state.js";
import { show_view } from "./view_tabs.js";

let view;

export function setup_score_merge_view(section) {
  view = section;
  register_actions({
    "scores-choose": async () => {
      if (await preview_scores()) show_view("scores");
    },
    "scores-apply": async () => {
      if (await apply_scores(state.score_preview.choices)) show_view("roster");
    },
    "scores-cancel": () => {
      cancel_scores();
      show_view("roster");
    },
  });
  view.addEventListener("change", (event) => {
    const column = event.target.dataset.scoreColumn;
    if (column !== undefined) preview_scores_again(choices_with(state.score_preview.choices, { field: "성적", column: event.target.value }));
  });
  subscribe((changed) => {
    if (changed.has("score_preview") || changed.has("result")) render();
  });
  render();
}

function render() {
  const preview = state.score_preview;
  if (!preview) {
    set_html(view, html`<div class="empty-state">
      <svg viewBox="0 0 24 24" aria-hidden="true"><path d="M4 7h6l2 2h8v10H4z"/></svg>
      <h2>합칠 성적 파일이 없습니다</h2>
      <p>성적 처리 프로그램에서 받은 파일(학번 또는 반·번호, 이름, 총점·평균·석차 등)을 고르면, 명단의 학생과 맞춰 본 결과를 여기에서 보여 드립니다.</p>
      <div class="empty-actions"><button type="button" class="btn btn-primary" data-action="scores-choose" ${state.student_list.length ? "" : "disabled"}>성적 파일 고르기</button></div>
    </div>`);
    return;
  }
  const blocked = preview.errors.length > 0;
  const { counts } = preview;
  set_html(view, html`
    <div class="view-head">
      <div>
        <h1>성적 파일 합치기</h1>
        <p class="view-sub" id="scores-file">${preview.file} · ${preview.sheets.join(", ")} · ${preview.header_note}</p>
      </div>
      <div class="import-actions">
        <button type="button" class="btn" data-action="scores-choose">다른 파일 고르기</button>
        <button type="button" class="btn btn-quiet" data-action="scores-cancel">취소</button>
        <button type="button" class="btn btn-primary" id="scores-apply" data-action="scores-apply" ${blocked ? "disabled" : ""}
          title="${blocked ? "오류를 고친 뒤 합칠 수 있습니다" : "맞춘 학생의 성적을 바꿉니다"}">합치기</button>
      </div>
    </div>
    <div class="scores-top">
      ${score_column_html(preview)}
      <div class="summary import-counts" id="scores-counts">
        <span class="chip">맞춘 학생 <b>${counts.matched}</b>명</span>
        <span class="chip ${counts.name_mismatch ? "chip-other" : ""}">이름이 다른 학생 <b>${counts.name_mismatch}</b>명</span>
        <span class="chip">명단에만 있는 학생 <b>${counts.roster_only}</b>명</span>
        <span class="chip">성적 파일에만 있는 학생 <b>${counts.file_only}</b>명</span>
      </div>
    </div>
    ${issues_html(preview.errors, "check-error", "scores-errors")}
    ${issues_html(preview.warnings, "", "scores-warnings")}
    ${blocked ? "" : html`<ul class="scores-note" id="scores-note">${merge_note(counts, Boolean(state.result)).map((line) => html`<li>${line}</li>`)}</ul>`}
    <div class="scores-lists">
      ${list_html("이름이 다른 학생", "scores-mismatch", preview.name_mismatch, (e) => html`${student_label(e, e.roster_name)}<span>성적 파일: ${cell_text(e.file_name)} (${e.place})</span>`, "반·번호가 같고 이름이 다른 학생은 합치지 않습니다")}
      ${list_html("명단에만 있는 학생", "scores-roster-only", preview.roster_only, (e) => html`${student_label(e)}<span>지금 성적 ${cell_text(e["성적"])}</span>`, "성적이 그대로 남습니다")}
      ${list_html("성적 파일에만 있는 학생", "scores-file-only", preview.file_only, (e) => html`${student_label(e)}<span>성적 ${cell_text(e["성적"])} (${e.place})</span>`, "명단에 넣지 않습니다")}
    </div>`);
}

function score_column_html(preview) {
  const chosen = preview.choices.columns["성적"];
  return html`<label class="scores-column">성적 열
    <select data-score-column aria-label="성적 열">
      <option value="" ${chosen === null ? "selected" : ""}>— 없음 —</option>
      ${preview.columns.map((c) => html`<option value="${c.column}" ${chosen === c.column ? "selected" : ""}>${c.letter}열 ${c.header}</option>`)}
    </select></label>`;
}

function issues_html(issues, kind, id) {
  if (!issues.length) return "";
  return html`<ul class="check-list import-issues scores-issues" id="${id}">
    ${issues.map((issue) => html`<li class="${kind}">${issue.msg}${issue.places.length ? html` <span class="import-places">(${places_text(issue.places)})</span>` : ""}</li>`)}
  </ul>`;
}

function list_html(title, id, entries, line, hint) {
  return html`<section class="scores-list" id="${id}">
    <h2>${title} <b>${entries.length}</b>명</h2>
    <p class="import-note">${hint}</p>
    ${entries.length ? html`<ul>${entries.map((e) => html`<li>${line(e)}</li>`)}</ul>` : html`<p class="scores-none">없음</p>`}
  </section>`;
}
