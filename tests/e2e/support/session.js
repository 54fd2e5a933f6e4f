// Where browser tests start: a service of their own and a browser on nothing
// yet, most of them with a roster workbook that the load dialog will answer with.

"use strict";

const path = require("node:path");

const { open_browser } = require("./browser.js");
const { ask_service, drawn, settled } = require("./page_checks.js");
const { Server } = require("./server.js");
const { make_roster } = require("./workbooks.js");

async function open_session() {
  const server = new Server();
  await server.start();
  const browser = await open_browser();
  return { server, browser, page: browser.page };
}

// `roster_options` are make_roster's (names, cells, ...).
async function open_roster_session(students, roster_options) {
  const session = await open_session();
  const roster_path = path.join(session.server.root, "학생기초자료.xlsx");
  make_roster(roster_path, students, roster_options);
  session.server.answer_dialog(roster_path);
  return { ...session, roster_path };
}

// Loads the roster workbook the dialog answers with as the roster form, through
// /api/load_excel, which takes every value as it stands, and shows the page
// anew. For rosters that hold what the page's own load (the import) reads
// otherwise or refuses: genders such as "M", scores that are no number. The
// roster shows, as after the page's own load.
async function load_roster_form(page) {
  const reply = await ask_service(page, "POST", "/api/load_excel", {});
  if (!reply.ok) throw new Error(`roster not loaded: ${reply.msg}`);
  await page.reload();
  await settled(page);
  await page.click("#tab-roster");
  await drawn(page);
  return reply;
}

async function close_session(browser, server) {
  await browser?.close();
  await server?.stop();
}

module.exports = { close_session, load_roster_form, open_roster_session, open_session };
