// The status line at the foot of the window: the roster with its boys, girls
// and others, the groups, the result and the undo and redo steps.

import { gender_counts } from "./genders.js";
import { group_counts } from "./group_counts.js";
import { html, set_html } from "./html.js";
import { state, subscribe } from "./state.js";

export function setup_status_bar() {
  const bar = document.getElementById("statusbar");
  subscribe(() => set_html(bar, html`${status_parts().map((part) => html`<span>${part}</span>`)}`));
}

function status_parts() {
  const students = state.student_list;
  const genders = gender_counts(students);
  const groups = group_counts(state);
  const classes = state.result?.stats.length ?? 0;
  return [
    state.save_error ? html`<b class="unsaved-mark" title="${state.save_error}">저장되지 않음</b>` : "",
    students.length
      ? html`학생 <b>${students.length}</b>명 (남 ${genders.boys} · 여 ${genders.girls}${genders.others ? ` · 기타 ${genders.others}` : ""})`
      : "명단 없음",
    html`분리 그룹 ${groups.sep} · 통합 그룹 ${groups.join}`,
    classes ? html`배정 <b>${classes}</b>개 반` : "배정 전",
    state.undo_remaining ? `되돌리기 ${state.undo_remaining}단계` : "",
    state.redo_remaining ? `다시 실행 ${state.redo_remaining}단계` : "",
  ].filter(Boolean);
}
