// The page's own title bar and edges: what they ask of the window endpoints.
// The service runs without a window here, so it reports the default bounds
// (0, 0, 1270 x 800) and the tests look at the requests the page sends.

"use strict";

const assert = require("node:assert/strict");
const { after, before, beforeEach, test } = require("node:test");

const { close_session, open_session } = require("./support/session.js");

let server;
let browser;
let page;
let sent = [];

before(async () => {
  ({ server, browser, page } = await open_session());
  page.on("request", (request) => {
    const url = new URL(request.url());
    if (!url.pathname.startsWith("/api/window/")) return;
    sent.push({
      path: url.pathname.slice("/api/window/".length),
      body: request.postData() ? JSON.parse(request.postData()) : null,
      content_type: request.headers()["content-type"],
      method: request.method(),
    });
  });
  await page.goto(server.page_url());
  await page.locator("#view-roster:not([hidden])").waitFor();
});

after(() => close_session(browser, server));

beforeEach(() => {
  sent = [];
});

// Drags with the left button from one point to another in a few steps.
async function drag(from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let step = 1; step <= 8; step++) {
    await page.mouse.move(from.x + ((to.x - from.x) * step) / 8, from.y + ((to.y - from.y) * step) / 8);
  }
  await page.mouse.up();
}

function bounds_sent() {
  return sent.filter((request) => request.path === "set_bounds").map((request) => request.body);
}

// Requests leave the page one animation frame at a time: waits (at most ten
// seconds) until the check holds, and returns whether it did.
async function eventually(check) {
  for (let attempt = 0; attempt < 200 && !check(); attempt++) await page.waitForTimeout(50);
  return check();
}

const last_bounds_are = (expected) => () => JSON.stringify(bounds_sent().at(-1)) === JSON.stringify(expected);

test("dragging the title bar moves the window by the pointer's travel", async () => {
  await drag({ x: 400, y: 19 }, { x: 460, y: 59 });
  await eventually(last_bounds_are({ x: 60, y: 40, w: 1270, h: 800 }));
  assert.equal(sent[0].path, "get_bounds");
  assert.deepEqual(bounds_sent().at(-1), { x: 60, y: 40, w: 1270, h: 800 });
  for (const request of sent) {
    assert.equal(request.method, "POST");
    assert.equal(request.content_type, "application/json");
  }
});

test("dragging an edge or a corner resizes the window, never below 1270 x 800", async () => {
  const cases = [
    { edge: "e", from: { x: 1268, y: 400 }, by: { x: 50, y: 0 }, expected: { x: 0, y: 0, w: 1320, h: 800 } },
    { edge: "w", from: { x: 1, y: 400 }, by: { x: -40, y: 0 }, expected: { x: -40, y: 0, w: 1310, h: 800 } },
    { edge: "w", from: { x: 1, y: 400 }, by: { x: 40, y: 0 }, expected: { x: 0, y: 0, w: 1270, h: 800 } },
    { edge: "se", from: { x: 1268, y: 798 }, by: { x: 30, y: 20 }, expected: { x: 0, y: 0, w: 1300, h: 820 } },
    { edge: "n", from: { x: 600, y: 1 }, by: { x: 0, y: -25 }, expected: { x: 0, y: -25, w: 1270, h: 825 } },
  ];
  for (const { edge, from, by, expected } of cases) {
    sent = [];
    await drag(from, { x: from.x + by.x, y: from.y + by.y });
    await eventually(last_bounds_are(expected));
    assert.deepEqual(bounds_sent().at(-1), expected, `edge ${edge}`);
  }
});

test("the buttons minimise, maximise and close; a double click toggles maximise", async () => {
  await page.click("#win-minimize");
  await page.click("#win-maximize");
  await eventually(() => sent.length === 2);
  assert.deepEqual(
    sent.map((request) => request.path),
    ["minimize", "toggle_maximize"],
  );
  await page.locator('#win-maximize[aria-label="이전 크기로"]').waitFor();

  // A maximised window is not dragged around.
  sent = [];
  await drag({ x: 400, y: 19 }, { x: 480, y: 40 });
  assert.deepEqual(bounds_sent(), []);

  await page.dblclick(".titlebar-title");
  await eventually(() => sent.length === 1);
  assert.equal(sent.filter((request) => request.path === "toggle_maximize").length, 1);
  await page.locator('#win-maximize[aria-label="최대화"]').waitFor();
  assert.deepEqual(browser.problems, []);
});

test("the smallest size an edge keeps to is the one the service reports", async () => {
  await page.route("**/api/window/min_size", (route) => route.fulfill({ json: { w: 1000, h: 700 } }));
  try {
    await page.reload();
    await page.locator("#view-roster:not([hidden])").waitFor();
    sent = [];
    await drag({ x: 1, y: 400 }, { x: 401, y: 400 });
    const expected = { x: 270, y: 0, w: 1000, h: 800 };
    await eventually(last_bounds_are(expected));
    assert.deepEqual(bounds_sent().at(-1), expected);
  } finally {
    await page.unroute("**/api/window/min_size");
  }
});

test("where the window system draws the title bar, the page leaves out its own bar and edges", async () => {
  await page.route("**/api/window/frame", (route) => route.fulfill({ json: { system_title_bar: true } }));
  try {
    await page.reload();
    await page.locator("#view-roster:not([hidden])").waitFor();
    await page.locator("html.system-title-bar").waitFor({ state: "attached" });
    assert.equal(await page.locator("#titlebar").isVisible(), false);
    assert.equal(await page.locator('[data-edge="se"]').isVisible(), false);
    const content_top = await page.locator("#content").evaluate((element) => element.getBoundingClientRect().top);
    assert.equal(content_top, 0);
  } finally {
    await page.unroute("**/api/window/frame");
    await page.reload();
    await page.locator("#view-roster:not([hidden])").waitFor();
  }
  assert.equal(await page.locator("#titlebar").isVisible(), true);
});
