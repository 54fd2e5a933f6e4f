// The balance proposal's outcome beside the result it made: how many pairs of
// students changed places, and the measures before and after — boys and girls
// per class, students of one former class crowding a class, and the spread of
// the class averages. Shown until the result changes again.

import { html, set_html } from "./html.js";
import { state, subscribe, update } from "./state.js";

let box;
let button;

export function setup_balance_view(container, balance_button) {
  box = container;
  button = balance_button;
  box.addEventListener("click", (event) => {
    if (event.target.closest("[data-close-balance]")) update({ balance: null });
  });
  subscribe((changed) => {
    if (changed.has("result")) button.disabled = !state.result;
    if (changed.has("result") || changed.has("balance")) render();
  });
}

function render() {
  const shown = state.balance && state.balance.result === state.result ? state.balance : null;
  box.hidden = !shown;
  set_html(box, shown ? summary_html(shown) : html``);
}

// "11–16명", or "모두 13명" when every class holds as many.
function range_text([min, max]) {
  return min === max ? `모두 ${min}명` : `${min}–${max}명`;
}

function summary_html({ swaps, before, after }) {
  const rows = [
    ["반별 남학생", range_text(before.boys), range_text(after.boys)],
    ["반별 여학생", range_text(before.girls), range_text(after.girls)],
    ["출신 반 쏠림", `${before.former_excess}명`, `${after.former_excess}명`],
    ["평균 점수 차", `${before.spread}점`, `${after.spread}점`],
  ];
  const headline = swaps > 0 ? `학생 ${swaps}쌍을 맞바꿨습니다` : "더 고르게 할 맞바꿈이 없어 그대로 두었습니다";
  return html`<header class="balance-head">
      <h2>균형 맞추기</h2><span class="balance-headline">${headline}</span>
      <button type="button" class="icon-btn" data-close-balance aria-label="균형 맞추기 결과 닫기" title="닫기">×</button>
    </header>
    <table class="balance-table">
      <thead><tr><th scope="col"></th><th scope="col">전</th><th scope="col"></th><th scope="col">후</th></tr></thead>
      <tbody>${rows.map(
        ([label, was, now]) => html`<tr><th scope="row">${label}</th><td>${was}</td><td aria-hidden="true">→</td><td class="${was === now ? "" : "changed"}">${now}</td></tr>`,
      )}</tbody>
    </table>
    <p class="balance-note">출신 반 쏠림: 한 반에 모인 같은 출신 반 학생이 고르게 나눈 몫보다 많은 수(가장 큰 값).
      반별 인원과 분리·통합 그룹은 그대로입니다.${swaps > 0 ? " 되돌리기 한 번이면 균형 맞추기 전으로 돌아갑니다." : ""}
      ${after.groups_kept ? "" : html`<b class="balance-warning">지켜지지 않은 그룹이 이미 있습니다. 검증으로 확인하세요.</b>`}</p>`;
}
