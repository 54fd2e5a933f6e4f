// A question with a few answers, over the page but not over the title bar:
// the window can still be minimised, moved or closed while it waits. Escape or
// the cancel button answers null, and the focus goes back where it was.

import { html, set_html } from "./html.js";

// What the question covers: everything of the page but the title bar and the
// window's edges, which keep working.
const COVERED = [".shell", "#statusbar", "#toasts"];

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
  const focused = document.activeElement;
  cover(true);
  // Escape answers, wherever the focus is: in the question or on the title bar.
  const on_key = (event) => {
    if (event.key !== "Escape") return;
    event.preventDefault();
    event.stopPropagation();
    dialog.close("");
  };
  document.addEventListener("keydown", on_key, true);
  return new Promise((resolve) => {
    dialog.addEventListener(
      "close",
      () => {
        document.removeEventListener("keydown", on_key, true);
        cover(false);
        if (focused?.isConnected) focused.focus();
        resolve(dialog.returnValue === "" ? null : Number(dialog.returnValue));
      },
      { once: true },
    );
    dialog.show();
    (dialog.querySelector(".modal-choices button") ?? dialog.querySelector(".modal-actions button")).focus();
  });
}

// A yes/no question before something that cannot be taken back.
export async function confirm_action(title, message, confirm_label) {
  return (await ask(title, message, [{ label: confirm_label, danger: true }])) === 0;
}

// The page under the question takes no clicks, keys or focus while it waits.
function cover(covered) {
  document.body.classList.toggle("is-asking", covered);
  for (const selector of COVERED) document.querySelector(selector).inert = covered;
}
