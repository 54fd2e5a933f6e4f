// A modal question with a few answers. Escape or the cancel button answers null.

import { html, set_html } from "./html.js";

// choices: [{ label, detail?, danger? }]; resolves to the index chosen or null.
// The message keeps its line breaks.
export function ask(title, message, choices, cancel_label = "취소") {
  const dialog = document.getElementById("modal");
  dialog.querySelector(".modal-title").textContent = title;
  dialog.querySelector(".modal-message").textContent = message;
  dialog.querySelector(".modal-actions button").textContent = cancel_label;
  set_html(
    dialog.querySelector(".modal-choices"),
    html`${choices.map(
      (choice, index) => html`<button type="submit" class="btn choice${choice.danger ? " btn-danger" : ""}" value="${index}">
        <span class="choice-label">${choice.label}</span>
        ${choice.detail ? html`<span class="choice-detail">${choice.detail}</span>` : ""}
      </button>`,
    )}`,
  );
  dialog.returnValue = "";
  return new Promise((resolve) => {
    dialog.addEventListener(
      "close",
      () => resolve(dialog.returnValue === "" ? null : Number(dialog.returnValue)),
      { once: true },
    );
    dialog.showModal();
    dialog.querySelector(".modal-choices button")?.focus();
  });
}

// A yes/no question before something that cannot be taken back.
export async function confirm_action(title, message, confirm_label) {
  return (await ask(title, message, [{ label: confirm_label, danger: true }])) === 0;
}
