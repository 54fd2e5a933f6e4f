// Markup built from data. Every value placed into an html`…` template is
// escaped, unless it is markup made by html`…` itself; a list places each of
// its items. Markup reaches the page only through set_html, so nothing
// unescaped can slip in by a forgotten call.

const HTML_ESCAPES = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" };

class Markup {
  constructor(text) {
    this.text = text;
  }
}

export function html(strings, ...values) {
  let text = strings[0];
  values.forEach((value, index) => {
    text += markup_text(value) + strings[index + 1];
  });
  return new Markup(text);
}

// Replaces the element's content with the markup.
export function set_html(element, markup) {
  if (!(markup instanceof Markup)) throw new TypeError("set_html takes markup made by html`…`");
  element.innerHTML = markup.text;
}

// Any value as text that is safe inside HTML text or a quoted attribute; null
// and undefined place nothing.
function markup_text(value) {
  if (value instanceof Markup) return value.text;
  if (Array.isArray(value)) return value.map(markup_text).join("");
  return String(value ?? "").replace(/[&<>"']/g, (c) => HTML_ESCAPES[c]);
}
