// Where most browser tests start: a service of their own, a roster workbook
// that the load dialog will answer with, and a browser on nothing yet.

"use strict";

const path = require("node:path");

const { open_browser } = require("./browser.js");
const { Server } = require("./server.js");
const { make_roster } = require("./workbooks.js");

// `roster_options` are make_roster's (names, cells, ...).
async function open_roster_session(students, roster_options) {
  const server = new Server();
  await server.start();
  const roster_path = path.join(server.root, "학생기초자료.xlsx");
  make_roster(roster_path, students, roster_options);
  server.answer_dialog(roster_path);
  const browser = await open_browser();
  return { server, browser, page: browser.page, roster_path };
}

async function close_session(browser, server) {
  await browser?.close();
  await server?.stop();
}

module.exports = { close_session, open_roster_session };
