// The assignment result: one card per class with its statistics and students,
// the two charts and the verification report. The view sets up its own parts:
// the checks before an assignment (assign_checks_view.js), the balance summary
// (balance_view.js), the hand adjustments (result_moves.js), the group marks
// (group_marks.js), the search (result_search.js) and the printed lists
// (print_view.js).

import { register_actions, register_shortcut } from "./action_registry.js";
import { assign, balance, redo, save_result, undo, verify } from "./actions.js";
import { setup_assign_checks } from "./assign_checks_view.js";
import { mark_balanced, setup_balance_view, show_balance_marks } from "./balance_view.js";
import { averages_chart, gender_chart } from "./charts.js";
import { ClassGrid } from "./class_grid.js";
import { whole_number_in } from "./field_messages.js";
import { mark_groups, show_marks } from "./group_marks.js";
import { html, set_html } from "./html.js";
import { print_result, setup_print_view } from "./print_view.js";
import { report_html } from "./report_view.js";
import { keeping_focus, result_shown, setup_result_moves } from "./result_moves.js";
import { mark_hit, setup_result_search, show_hits } from "./result_search.js";
import { state, subscribe, update } from "./state.js";

let view;
let class_grid;
let charts;

export function setup_result_view(section) {
  view = section;
  set_html(
    view,
    html`
    <div class="view-head result-head">
      <form class="assign-form" id="assign-form" data-action="assign" novalidate>
        <label class="field field-inline">학급 수
          <input id="num-classes" name="num_classes" type="number" min="1" step="1" placeholder="예: 8">
        </label>
        <button type="submit" class="btn btn-primary">
          <svg viewBox="0 0 24 24" aria-hidden="true"><path d="M7 5l12 7-12 7z"/></svg>배정 실행
        </button>
      </form>
      <div class="result-actions">
        <div class="balance-control">
          <button type="button" class="btn" data-action="balance" id="balance-button" title="반별 인원과 그룹은 지키며 남녀 수와 출신 반을 고르게 맞춥니다">
            <svg viewBox="0 0 24 24" aria-hidden="true"><path d="M12 4v16M5 20h14M4 8h16M7 8l-3 6a3 3 0 006 0zM17 8l-3 6a3 3 0 006 0z"/></svg>균형 맞추기
          </button>
          <label class="option-check" title="배정 뒤 직접 옮긴 학생은 균형 맞추기가 다른 반으로 옮기지 않습니다">
            <input type="checkbox" id="keep-hand-moved" checked>직접 옮긴 학생은 그대로
          </label>
        </div>
        <span class="step-buttons">
          <button type="button" class="btn" data-action="undo" id="undo-button" title="되돌리기 (Ctrl+Z)">
            <svg viewBox="0 0 24 24" aria-hidden="true"><path d="M9 7L4 12l5 5M4 12h10a6 6 0 010 12h-2" transform="translate(0 -3)"/></svg>
            <span class="btn-text">되돌리기</span><span class="step-count" id="undo-count"></span>
          </button>
          <button type="button" class="btn" data-action="redo" id="redo-button" title="다시 실행 (Ctrl+Y, Ctrl+Shift+Z)">
            <svg viewBox="0 0 24 24" aria-hidden="true"><path d="M15 7l5 5-5 5M20 12H10a6 6 0 000 12h2" transform="translate(0 -3)"/></svg>
            <span class="btn-text">다시 실행</span><span class="step-count" id="redo-count"></span>
          </button>
        </span>
        <button type="button" class="btn" data-action="verify" id="verify-button" title="검증">
          <svg viewBox="0 0 24 24" aria-hidden="true"><path d="M5 12.5l4.5 4.5L19 7.5"/></svg><span class="btn-text">검증</span>
        </button>
        <button type="button" class="btn" data-action="print" id="print-button" title="반마다 A4 한 장씩 인쇄">
          <svg viewBox="0 0 24 24" aria-hidden="true"><path d="M7 9V4h10v5M7 17H5a1 1 0 01-1-1v-6a1 1 0 011-1h14a1 1 0 011 1v6a1 1 0 01-1 1h-2M7 14h10v6H7z"/></svg><span class="btn-text">인쇄</span>
        </button>
        <button type="button" class="btn btn-accent" data-action="save-result" id="save-button">
          <svg viewBox="0 0 24 24" aria-hidden="true"><path d="M12 4v11M7.5 10.5L12 15l4.5-4.5M5 20h14"/></svg>결과 엑셀 저장
        </button>
      </div>
    </div>
    <div id="assign-checks" hidden></div>
    <div class="empty-state" id="result-empty">
      <svg viewBox="0 0 24 24" aria-hidden="true"><path d="M4 20V10M10 20V4M16 20v-7M21 20H3"/></svg>
      <h2>아직 배정 결과가 없습니다</h2>
      <p>학급 수를 넣고 <b>배정 실행</b>을 누르면 분리·통합 그룹을 지키며 반별 인원과 평균 성적이 고르게 나뉩니다. 배정 뒤 <b>균형 맞추기</b>를 누르면 남녀 수와 출신 반도 고르게 맞춥니다.</p>
    </div>
    <div class="result-body" id="result-body" hidden>
      <section class="panel balance-summary" id="balance-summary" aria-live="polite" hidden></section>
      <p class="result-stale" id="result-stale" role="status" hidden>
        <svg viewBox="0 0 24 24" aria-hidden="true"><path d="M12 4l9 16H3zM12 10v4M12 17v.5"/></svg>그룹이 바뀌었습니다. 다시 배정하거나 검증하세요.
      </p>
      <div class="charts" id="charts">
        <figure class="panel chart-panel">
          <figcaption>
            <span class="chart-title">반별 평균 성적</span>
            <span class="legend"><i class="swatch swatch-band"></i><span id="band-legend"></span></span>
            <span class="spread" id="spread"></span>
          </figcaption>
          <div id="chart-averages"></div>
        </figure>
        <figure class="panel chart-panel">
          <figcaption>
            <span class="chart-title">반별 남녀 학생 수</span>
            <span class="legend"><i class="swatch swatch-boys"></i>남 <i class="swatch swatch-girls"></i>여<span id="legend-other" hidden><i class="swatch swatch-other"></i>기타</span></span>
          </figcaption>
          <div id="chart-gender"></div>
        </figure>
      </div>
      <section class="panel report" id="report" aria-live="polite" hidden></section>
      <div class="toolbar result-toolbar">
        <label class="search">
          <svg viewBox="0 0 24 24" aria-hidden="true"><circle cx="11" cy="11" r="6.5"/><path d="M16 16l4.5 4.5"/></svg>
          <input type="search" id="result-search" placeholder="이름으로 찾기" aria-label="배정 결과에서 이름으로 찾기" autocomplete="off">
        </label>
        <span class="toolbar-note" id="result-found" aria-live="polite"></span>
        <button type="button" class="btn btn-small charts-toggle" data-action="toggle-charts" id="charts-toggle" aria-controls="charts">
          <svg viewBox="0 0 24 24" aria-hidden="true"><path d="M6 15l6-6 6 6"/></svg><span></span>
        </button>
        <span class="spread" id="spread-folded" hidden></span>
        <p class="move-hint" id="move-hint">학생을 끌어 다른 반에 놓거나, 두 번 눌러(Enter) 옮길 반의 <b>여기로 옮기기</b>를 고르세요. 반 이름 줄을 끌면 반 순서가 바뀝니다.</p>
      </div>
      <div class="class-grid" id="class-grid"></div>
      <div class="drop-strip" id="drop-strip" hidden></div>
    </div>`,
  );

  const grid = view.querySelector("#class-grid");
  class_grid = new ClassGrid(grid, mark_row);
  charts = [averages_chart(view.querySelector("#chart-averages")), gender_chart(view.querySelector("#chart-gender"))];
  setup_assign_checks(view.querySelector("#assign-checks"), view.querySelector("#num-classes"));
  setup_balance_view(view.querySelector("#balance-summary"), grid);
  setup_result_moves(class_grid, view.querySelector("#drop-strip"));
  setup_result_search(class_grid, view.querySelector("#result-search"), view.querySelector("#result-found"));
  setup_print_view();
  register_actions({
    assign: submit_assign,
    balance: () => balance(view.querySelector("#keep-hand-moved").checked),
    undo: keeping_focus(undo),
    redo: keeping_focus(redo),
    verify,
    print: print_result,
    "save-result": save_result,
  });
  register_actions(
    {
      // Also Escape, which leaves the key alone when no report is open.
      "close-report": () => {
        if (!state.report) return false;
        update({ report: null });
        return true;
      },
      "toggle-charts": () => update({ charts_folded: !state.charts_folded }),
    },
    { anytime: true },
  );
  register_shortcut("Escape", "close-report");
  register_shortcut("Ctrl+Z", "undo");
  register_shortcut("Ctrl+Y", "redo");
  register_shortcut("Ctrl+Shift+Z", "redo");
  subscribe((changed) => {
    if (changed.has("result") || changed.has("class_figures")) render_result();
    else if (changed.has("charts_folded")) render_charts_fold();
    else if (changed.has("group_placement")) show_marks(class_grid.cards);
    if (changed.has("result_stale")) view.querySelector("#result-stale").hidden = !state.result_stale;
    if (changed.has("report")) render_report();
    if (changed.has("num_classes") && state.num_classes > 0) view.querySelector("#num-classes").value = state.num_classes;
    if (["result", "undo_remaining", "redo_remaining"].some((field) => changed.has(field))) render_buttons();
  });
}

// What a student's row shows beside the student, each time the row is drawn.
function mark_row(element, key) {
  mark_groups(element, key);
  mark_balanced(element, key);
  mark_hit(element);
}

function submit_assign() {
  const classes = whole_number_in(view.querySelector("#num-classes"), {
    min: 1,
    missing: "학급 수를 입력하세요.",
    wrong: "학급 수는 1 이상의 정수로 입력하세요.",
  });
  if (classes !== null) assign(classes);
}

function render_buttons() {
  const has_result = Boolean(state.result);
  view.querySelector("#balance-button").disabled = !has_result;
  view.querySelector("#undo-button").disabled = !has_result || state.undo_remaining === 0;
  view.querySelector("#undo-count").textContent = state.undo_remaining ? String(state.undo_remaining) : "";
  view.querySelector("#redo-button").disabled = !has_result || state.redo_remaining === 0;
  view.querySelector("#redo-count").textContent = state.redo_remaining ? String(state.redo_remaining) : "";
  view.querySelector("#verify-button").disabled = !has_result;
  view.querySelector("#save-button").disabled = !has_result;
  view.querySelector("#print-button").disabled = !has_result;
}

function render_report() {
  const box = view.querySelector("#report");
  box.hidden = !state.report;
  set_html(box, state.report ? report_html(state.report) : html``);
}

function render_result() {
  performance.mark("result-render-start");
  const result = state.result;
  const stats = result?.stats ?? [];
  view.querySelector("#result-empty").hidden = stats.length > 0;
  view.querySelector("#result-body").hidden = stats.length === 0;
  const rows_by_class = stats.map(() => []);
  const index_of_label = new Map(stats.map((row, index) => [row["학급"], index]));
  for (const row of result?.list ?? []) rows_by_class[index_of_label.get(row["배정학급"])]?.push(row);
  const { classes, spread } = state.class_figures;
  class_grid.show(stats, rows_by_class, stats.map((_, index) => classes[index]));
  if (spread) render_charts(stats, classes, spread);
  render_charts_fold();
  show_marks(class_grid.cards);
  show_balance_marks();
  show_hits();
  result_shown();
  performance.measure("result-render", "result-render-start");
}

// The charts, or while they are folded away the spread of the averages
// beside the button that unfolds them.
function render_charts_fold() {
  const spread = state.class_figures.spread;
  const folded = state.charts_folded;
  view.querySelector(".charts").hidden = !spread || folded;
  view.querySelector("#spread-folded").hidden = !spread || !folded;
  const toggle = view.querySelector("#charts-toggle");
  toggle.hidden = !spread;
  toggle.querySelector("span").textContent = folded ? "차트 펼치기" : "차트 접기";
  toggle.classList.toggle("is-folded", folded);
  toggle.setAttribute("aria-expanded", String(!folded));
}

// The charts and the spread of the averages, as the service judged it.
function render_charts(stats, classes, spread) {
  for (const spread_box of [view.querySelector("#spread"), view.querySelector("#spread-folded")]) {
    spread_box.className = `spread ${spread.exceeds_limit ? "spread-over" : "spread-ok"}`;
    spread_box.textContent = `최고−최저 ${spread.difference}점 · ${spread.exceeds_limit ? "기준 초과" : "기준 이내"}`;
  }
  view.querySelector("#band-legend").textContent = `최저 평균 + ${spread.limit}점 범위`;
  const [averages, genders] = charts;
  averages.show({
    limit: spread.limit,
    classes: stats.map((row, index) => ({ label: row["학급"], average: Number(row["평균"]) || 0, beyond_limit: classes[index].beyond_limit })),
  });
  genders.show(stats.map((row, index) => {
    const { boys, girls, others } = classes[index];
    return { label: row["학급"], boys, girls, others };
  }));
  view.querySelector("#legend-other").hidden = !classes.some(({ others }) => others > 0);
}
