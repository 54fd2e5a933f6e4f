// Requests to the local service. Every POST carries a JSON body with the JSON
// content type; a reply with "ok" false has its "msg" shown to the teacher,
// unless the action that asked answers it in its own way.

import { begin_busy, is_busy } from "./busy.js";
import { OutsideWindow, show_outside_window } from "./outside_window.js";
import { state, update } from "./state.js";
import { show_done, show_problem } from "./toast.js";

// One request without the busy state: for the window controls, which must
// work while a file dialog holds the service. Throws on transport or HTTP
// failure. A page outside the program's window is refused with 403 (its
// request carries no token, or comes from another site): it then says so.
export async function request(method, path, body) {
  const init = { method, headers: {} };
  if (method === "POST") {
    init.headers["Content-Type"] = "application/json";
    init.body = JSON.stringify(body ?? {});
  }
  const response = await fetch(path, init);
  if (response.status === 403) {
    show_outside_window();
    throw new OutsideWindow();
  }
  if (!response.ok) throw new Error(`서비스가 요청을 처리하지 못했습니다 (상태 ${response.status}). 다시 시도해 주세요.`);
  const text = await response.text();
  let reply;
  try {
    reply = JSON.parse(text);
  } catch {
    throw new Error("서비스의 응답을 읽을 수 없습니다. 다시 시도해 주세요.");
  }
  follow_save_state(path, reply);
  return reply;
}

// Every object the service answers from its working state carries
// "save_error" while its state files lag behind: the teacher is told once
// when a save fails, the status line keeps the mark until a reply comes
// without it, and then the teacher hears that the work is saved again. The
// window controls do not read the working state and say nothing of it.
function follow_save_state(path, reply) {
  if (path.startsWith("/api/window/") || !is_object(reply)) return;
  const error = reply.save_error ?? null;
  if (error === state.save_error) return;
  if (error) show_problem(error, { lasting: true });
  else show_done("작업 내용을 다시 저장했습니다.");
  update({ save_error: error });
}

function is_object(value) {
  return value !== null && typeof value === "object" && !Array.isArray(value);
}

// One request that reads or changes the working state, under the busy state.
// Returns the reply, or null when nothing was sent or the request failed (the
// teacher has then been told why).
export function act(label, method, path, body, options) {
  return acting(label, () => send(method, path, body, options));
}

// Runs `steps`, requests made with send or request, under the busy state with
// the label, so that no other action comes between them. Returns what they
// return, or null when another action was running or a request failed (the
// teacher has then been told why).
export async function acting(label, steps) {
  if (is_busy()) return null;
  const end_busy = begin_busy(label);
  try {
    return await steps();
  } catch (error) {
    if (error instanceof OutsideWindow) return null;
    show_problem(error instanceof TypeError ? "프로그램의 서비스에 연결할 수 없습니다. 프로그램을 다시 시작해 주세요." : error.message);
    return null;
  } finally {
    end_busy();
  }
}

// One request whose reply with "ok" false has its "msg" shown to the teacher,
// unless quiet(reply) says that the caller answers it in its own way.
export async function send(method, path, body, { quiet } = {}) {
  const reply = await request(method, path, body);
  if (reply && reply.ok === false && reply.msg && !quiet?.(reply)) show_problem(reply.msg);
  return reply;
}
