// The one way the page runs what a teacher asks for: controls found by their
// data-action, the busy guard, actions that work at any time, and shortcuts.

import assert from "node:assert/strict";
import { test } from "node:test";

// The little of a document that the registry and the busy state touch.
const listeners = {};
const element = () => ({ setAttribute() {}, removeAttribute() {}, textContent: "" });
globalThis.document = {
  addEventListener: (type, listener) => (listeners[type] = listener),
  getElementById: element,
  body: { classList: { add() {}, remove() {} } },
};

const { register_actions, register_shortcut, run_action } = await import("../../static/js/action_registry.js");
const { begin_busy } = await import("../../static/js/busy.js");

const ran = [];
register_actions({ save: (control) => ran.push(["save", control?.dataset.kind]), add: (form) => ran.push(["add", form.dataset.kind]) });
register_actions({ "close-panel": () => ran.push(["close-panel"]), cancel: () => false }, { anytime: true });
register_shortcut("Ctrl+Z", "save");
register_shortcut("Escape", "cancel", { in_text_fields: true });

function control(action, { tag = "BUTTON", disabled = false, kind } = {}) {
  const self = { tagName: tag, disabled, dataset: { action, kind } };
  self.closest = (selector) => (selector.startsWith("form") && tag !== "FORM" ? null : self);
  return self;
}

function click(target) {
  listeners.click({ target: { closest: () => target } });
}

function key(name, { ctrl = false, shift = false, in_text_field = false } = {}) {
  let prevented = false;
  listeners.keydown({
    key: name,
    ctrlKey: ctrl,
    metaKey: false,
    shiftKey: shift,
    target: { matches: () => in_text_field },
    preventDefault: () => (prevented = true),
  });
  return prevented;
}

function take_ran() {
  return ran.splice(0);
}

test("a click runs the action of the control, with the control; a disabled one or a form's own click does not", () => {
  click(control("save", { kind: "sep" }));
  click(control("save", { disabled: true }));
  click(control("add", { tag: "FORM" }));
  click(null);
  assert.deepEqual(take_ran(), [["save", "sep"]]);
  let prevented = false;
  listeners.submit({ target: control("add", { tag: "FORM", kind: "join" }), preventDefault: () => (prevented = true) });
  assert.equal(prevented, true);
  assert.deepEqual(take_ran(), [["add", "join"]]);
});

test("while a request runs, only actions that work at any time run", () => {
  const end_busy = begin_busy("저장하는 중…");
  try {
    click(control("save"));
    click(control("close-panel"));
    assert.equal(run_action("save"), false);
    // The key is still kept from the browser.
    assert.equal(key("z", { ctrl: true }), true);
    assert.deepEqual(take_ran(), [["close-panel"]]);
  } finally {
    end_busy();
  }
  click(control("save"));
  assert.deepEqual(take_ran(), [["save", undefined]]);
});

test("shortcuts: modifiers must match, text fields keep their keys, false gives the key back", () => {
  const cases = [
    // key, options, prevented, ran
    ["z", { ctrl: true }, true, [["save", undefined]]],
    ["Z", { ctrl: true }, true, [["save", undefined]]],
    ["z", {}, false, []],
    ["z", { ctrl: true, shift: true }, false, []],
    ["z", { ctrl: true, in_text_field: true }, false, []],
    ["Escape", { in_text_field: true }, false, []],
  ];
  for (const [name, options, prevented, ran_now] of cases) {
    assert.equal(key(name, options), prevented, `${name} ${JSON.stringify(options)}`);
    assert.deepEqual(take_ran(), ran_now, `${name} ${JSON.stringify(options)}`);
  }
});

test("a key given to several actions goes to the next when one returns false", () => {
  register_shortcut("Escape", "close-panel");
  assert.equal(key("Escape"), true);
  assert.deepEqual(take_ran(), [["close-panel"]]);
  // In a text field only the first may have it, and it gives the key back.
  assert.equal(key("Escape", { in_text_field: true }), false);
  assert.deepEqual(take_ran(), []);
});

test("an action is registered once, and an unknown one is a fault of the page", () => {
  assert.throws(() => register_actions({ save: () => {} }), /registered twice/);
  assert.throws(() => run_action("nothing"), /No action "nothing"/);
});
