// The page opened anywhere but the program's own window (its address typed
// into a browser) cannot reach the teacher's work: the service refuses it.
// Instead of the work the page then says where it does work.

import { html, set_html } from "./html.js";

const TITLE = "학급편성 프로그램의 창에서 열어 주세요";
const MESSAGE =
  "이 화면은 학급편성 프로그램의 창에서만 쓸 수 있습니다. 다른 곳에서 연 화면은 명단과 배정 결과를 읽거나 바꿀 수 없습니다.\n" +
  "학급편성 프로그램을 실행해 그 창에서 작업해 주세요.";

// A request that the service refused because it did not come from the window.
export class OutsideWindow extends Error {
  constructor() {
    super(MESSAGE);
  }
}

// Covers the page with the explanation, once; it cannot be closed.
export function show_outside_window() {
  if (document.getElementById("outside-window")) return;
  const dialog = document.createElement("dialog");
  dialog.id = "outside-window";
  dialog.className = "modal";
  set_html(
    dialog,
    html`<div class="modal-body">
      <h2 class="modal-title">${TITLE}</h2>
      <p class="modal-message">${MESSAGE}</p>
    </div>`,
  );
  dialog.addEventListener("cancel", (event) => event.preventDefault());
  document.body.append(dialog);
  dialog.showModal();
}
