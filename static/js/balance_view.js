// The balance proposal's outcome beside the result it made: how many pairs of
// students changed places, the measures before and after — boys and girls
// per class, students of one former class crowding a class, and the spread of
// the class averages — and who moved where, those students marked on the
// cards. Shown until the result changes again.

import { register_actions } from "./action_registry.js";
import { html, set_html } from "./html.js";
import { state, subscribe, update } from "./state.js";
import { student_key } from "./student_key.js";
import { student_of } from "./student_row.js";

let box;
let grid;
// The students the balance shown moved, by key.
let moved_by_key = new Map();

// container: the summary's box; class_grid: the element of the class cards.
export function setup_balance_view(container, class_grid) {
  box = container;
  grid = class_grid;
  register_actions({ "close-balance": () => update({ balance: null }) }, { anytime: true });
  subscribe((changed) => {
    if (changed.has("result") || changed.has("balance")) render();
  });
}

// The balance shown with the result it made; null once the result changed.
function shown_balance() {
  return state.balance && state.balance.result === state.result ? state.balance : null;
}

function render() {
  const shown = shown_balance();
  box.hidden = !shown;
  set_html(box, shown ? summary_html(shown) : html``);
  show_balance_marks();
}

// Marks the rows of the students the balance moved, and only those, while its
// summary is shown; the result view calls it again once its cards are drawn,
// and a row drawn later is marked as it is drawn (mark_balanced).
export function show_balance_marks() {
  moved_by_key = new Map((shown_balance()?.moved ?? []).map((move) => [student_key(move), move]));
  const rows = grid.querySelectorAll(moved_by_key.size ? "li[data-name]" : "li[data-balanced]");
  for (const row of rows) mark_balanced(row, student_of(row).key);
}

export function mark_balanced(row, key) {
  const move = moved_by_key.get(key);
  if (!move) {
    if (!row.hasAttribute("data-balanced")) return;
    row.removeAttribute("data-balanced");
    row.removeAttribute("title");
  } else {
    row.dataset.balanced = "yes";
    row.title = `균형 맞추기로 ${move.from}반에서 옮겨 왔습니다`;
  }
}

// "11–16명", or "모두 13명" when every class holds as many.
function range_text([min, max]) {
  return min === max ? `모두 ${min}명` : `${min}–${max}명`;
}

// The measures side by side, before above after, so the summary stays short
// above the charts; then who moved, folded away when they are many.
function summary_html({ swaps, before, after, held = 0, moved = [] }) {
  const measures = [
    ["반별 남학생", (m) => range_text(m.boys)],
    ["반별 여학생", (m) => range_text(m.girls)],
    ["출신 반 쏠림", (m) => `${m.former_excess}명`],
    ["평균 점수 차", (m) => `${m.spread}점`],
  ];
  const headline = swaps > 0 ? `학생 ${swaps}쌍을 맞바꿨습니다` : "더 고르게 할 맞바꿈이 없어 그대로 두었습니다";
  const row = (label, m, compared) =>
    html`<tr><th scope="row">${label}</th>${measures.map(([, text]) => {
      const changed = compared && text(m) !== text(compared);
      return html`<td class="${changed ? "changed" : ""}">${text(m)}</td>`;
    })}</tr>`;
  return html`<header class="balance-head">
      <h2>균형 맞추기</h2><span class="balance-headline">${headline}</span>
      <button type="button" class="icon-btn" data-action="close-balance" aria-label="균형 맞추기 결과 닫기" title="닫기">×</button>
    </header>
    <table class="balance-table">
      <thead><tr><td></td>${measures.map(([label]) => html`<th scope="col">${label}</th>`)}</tr></thead>
      <tbody>${row("전", before, null)}${row("후", after, before)}</tbody>
    </table>
    ${moved.length ? moved_html(moved) : ""}
    <p class="balance-note">출신 반 쏠림: 한 반에 모인 같은 출신 반 학생이 고르게 나눈 몫보다 많은 수(가장 큰 값).
      반별 인원과 분리·통합 그룹은 그대로입니다.${held > 0 ? ` 직접 옮긴 학생 ${held}명은 옮기지 않았습니다.` : ""}${swaps > 0 ? " 되돌리기 한 번이면 균형 맞추기 전으로 돌아갑니다." : ""}
      ${after.groups_kept ? "" : html`<b class="balance-warning">지켜지지 않은 그룹이 이미 있습니다. 검증으로 확인하세요.</b>`}</p>`;
}

// Each student that moved: name, former class and number, from → to.
function moved_html(moved) {
  return html`<details class="balance-moved"${moved.length <= 12 ? " open" : ""}>
      <summary>옮긴 학생 ${moved.length}명 <span class="muted">카드에 표시했습니다</span></summary>
      <ul>${moved.map(
        (move) => html`<li><b>${move["이름"]}</b> <span class="muted">${move["기존반"]}-${move["기존번호"]}</span> ${move.from}반 → ${move.to}반</li>`,
      )}</ul>
    </details>`;
}
