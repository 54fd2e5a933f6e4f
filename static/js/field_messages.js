// Messages about what a teacher typed, shown under the field in the page's own
// style instead of the browser's validation bubble (the forms are novalidate).
// A message stays until the field is changed.

import { html, set_html } from "./html.js";

// Shows the message under the input's field and puts the focus there.
export function show_field_message(input, message) {
  clear_field_message(input);
  const note = document.createElement("span");
  note.className = "field-message";
  note.id = `${input.name}-message-${input.form?.dataset.kind ?? input.id}`;
  note.setAttribute("role", "alert");
  set_html(note, html`${message}`);
  input.closest(".field").append(note);
  input.setAttribute("aria-invalid", "true");
  input.setAttribute("aria-describedby", note.id);
  input.addEventListener("input", () => clear_field_message(input), { once: true });
  input.focus();
}

export function clear_field_message(input) {
  input.closest(".field").querySelector(".field-message")?.remove();
  input.removeAttribute("aria-invalid");
  input.removeAttribute("aria-describedby");
}

// The whole number of at least `min` in a number input, or null after its
// message was shown: `missing` when the field is empty, `wrong` otherwise.
export function whole_number_in(input, { min, missing, wrong }) {
  const text = input.value.trim();
  if (text === "" && !input.validity.badInput) {
    show_field_message(input, missing);
    return null;
  }
  const value = Number(text);
  if (text === "" || !Number.isInteger(value) || value < min) {
    show_field_message(input, wrong);
    return null;
  }
  clear_field_message(input);
  return value;
}
