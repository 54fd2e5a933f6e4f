// Markup built from data: every value is escaped unless it is markup itself.

import assert from "node:assert/strict";
import { test } from "node:test";

import { html, set_html } from "../../static/js/html.js";

test("values are escaped wherever they are placed", () => {
  const name = `<img src=x onerror="a()"> & '민준'`;
  const markup = html`<li title="${name}">${name}</li>`;
  assert.equal(
    markup.text,
    `<li title="&lt;img src=x onerror=&quot;a()&quot;&gt; &amp; &#39;민준&#39;">&lt;img src=x onerror=&quot;a()&quot;&gt; &amp; &#39;민준&#39;</li>`,
  );
});

test("markup, lists of markup, null and numbers are placed as they are", () => {
  const items = ["<a>", "b"].map((text) => html`<i>${text}</i>`);
  assert.equal(html`<ul>${items}${null}${undefined}${0}${html`<br>`}</ul>`.text, "<ul><i>&lt;a&gt;</i><i>b</i>0<br></ul>");
});

test("set_html takes markup made by html only", () => {
  const element = { innerHTML: "" };
  set_html(element, html`<b>${"<s>"}</b>`);
  assert.equal(element.innerHTML, "<b>&lt;s&gt;</b>");
  assert.throws(() => set_html(element, "<b>raw</b>"), TypeError);
  assert.equal(element.innerHTML, "<b>&lt;s&gt;</b>");
});
