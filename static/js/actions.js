// Everything a teacher can ask of the service; each action updates the page's
// copy of the working state from the reply.

import { act, acting, request, send } from "./api.js";
import { file_name } from "./format.js";
import { ask, confirm_action } from "./modal.js";
import { made_with_current_groups } from "./result_freshness.js";
import { refusal_code } from "./refusals.js";
import { read_group_status, read_roster_checks } from "./roster_checks.js";
import { ROSTER_FORMAT, missing_columns } from "./roster_format.js";
import { NO_CLASS_FIGURES, state, update } from "./state.js";
import { show_done, show_note } from "./toast.js";

export const GROUP_KINDS = {
  sep: { list: "sep_data", path: "/api/sep_data", title: "분리 그룹" },
  join: { list: "join_data", path: "/api/join_data", title: "통합 그룹" },
};

// A file dialog closed without a choice, and a workbook whose sheet holds no student.
const dialog_closed = (reply) => refusal_code(reply) === "dialog_closed";
const holds_no_students = (reply) => refusal_code(reply) === "roster_empty";

export async function load_state() {
  const loaded = await acting("저장된 작업을 불러오는 중…", async () => {
    const reply = await request("GET", "/api/init");
    const [checks, undo_remaining, shown] = await Promise.all([
      read_roster_checks(),
      read_undo_count(),
      with_figures(reply.result ?? null),
    ]);
    return { reply, checks, undo_remaining, shown };
  });
  if (!loaded) return false;
  const { reply, checks, undo_remaining, shown } = loaded;
  update({
    student_list: reply.student_list ?? [],
    sep_data: reply.sep_data ?? [],
    join_data: reply.join_data ?? [],
    num_classes: reply.num_classes ?? 0,
    filename: reply.filename ?? "",
    ...shown,
    undo_remaining,
    report: null,
    ...checks,
  });
  return true;
}

// Loads the roster the teacher picks in the file dialog, or with
// { trial: true } the trial roster. A new roster ends the current result and
// its hand adjustments, so the teacher is asked first.
export async function load_roster(body = {}) {
  if (state.result && !(await new_roster_confirmed())) return false;
  const label = body.trial ? "예시 명단을 불러오는 중…" : "엑셀 파일 선택 창을 기다리는 중…";
  const loaded = await change_with_checks(label, "POST", "/api/load_excel", body, {
    quiet: (reply) => dialog_closed(reply) || holds_no_students(reply),
  });
  if (!loaded) return false;
  const { reply, checks } = loaded;
  if (!reply.ok) {
    if (dialog_closed(reply)) show_note("파일을 고르지 않았습니다. 명단은 그대로입니다.");
    else if (holds_no_students(reply)) explain_roster_format("고른 엑셀 파일에서 학생 명단을 읽어올 수 없습니다.");
    return false;
  }
  update({
    student_list: reply.data,
    filename: reply.filename,
    result: null,
    class_figures: NO_CLASS_FIGURES,
    undo_remaining: 0,
    report: null,
    ...checks,
  });
  // A workbook without the sheet "성적기초자료" is read from its first sheet,
  // which may hold anything: then the explanation stands alone, not beside a success.
  const missing = missing_columns(reply.data);
  if (missing.length) explain_roster_format(`불러온 시트에 ${missing.join(", ")} 열이 없습니다.`);
  else show_done(`학생 ${reply.data.length}명을 불러왔습니다: ${reply.filename}`);
  return true;
}

function new_roster_confirmed() {
  const steps = state.undo_remaining;
  const lost = [
    `· 배정 결과 ${state.result.stats.length}개 반`,
    steps > 0 ? `· 배정 뒤 바꾼 내용 ${steps}단계 (되돌리기 기록)` : "",
  ].filter(Boolean);
  return confirm_action(
    "새 명단을 불러올까요?",
    `새 명단을 불러오면 다음이 지워지고, 되돌릴 수 없습니다.\n${lost.join("\n")}\n분리·통합 그룹과 학급 수는 그대로 남습니다. 결과를 남기려면 먼저 결과 엑셀 저장을 하세요.`,
    "새 명단 불러오기",
  );
}

// Says what was found and what a roster workbook holds, and offers the roster form.
async function explain_roster_format(found) {
  const picked = await ask(
    "학생 명단 형식이 아닙니다",
    `${found}\n\n${ROSTER_FORMAT}\n\n명단 양식을 저장해 채워 쓰면 됩니다.`,
    [{ label: "명단 양식 저장", detail: "열 제목과 예시 학생 3명" }],
    "닫기",
  );
  if (picked === 0) await save_template();
}

export async function save_template() {
  const reply = await act("양식 저장 위치를 기다리는 중…", "POST", "/api/download_template", {}, { quiet: dialog_closed });
  if (reply?.ok) show_done(`명단 양식을 저장했습니다: ${file_name(reply.path)}`);
  else if (reply && dialog_closed(reply)) show_note("저장하지 않았습니다.");
}

// Adds one member; when the name belongs to several students the teacher
// picks one of them and the member is sent again with that student's 반 and 번호.
export async function add_group_member(kind, entry) {
  const { list, path, title } = GROUP_KINDS[kind];
  const added = await change_with_checks(`${title}에 추가하는 중…`, "POST", `${path}/add`, entry, {
    quiet: (reply) => reply.duplicate,
  });
  if (!added) return false;
  const { reply, checks } = added;
  if (reply.ok) {
    update({ [list]: reply[list], ...checks });
    return true;
  }
  if (!reply.duplicate) return false;
  const candidates = reply.candidates ?? [];
  const picked = await ask(
    "같은 이름의 학생",
    `'${entry["이름"]}' 학생이 ${candidates.length}명 있습니다. ${title}에 넣을 학생을 고르세요.`,
    candidates.map((student) => ({
      label: `${student["반"] ?? ""}반 ${student["번호"] ?? ""}번 ${student["이름"] ?? ""}`,
      detail: [student["성별"], student["성적"] !== undefined ? `${student["성적"]}점` : ""].filter(Boolean).join(" · "),
    })),
  );
  if (picked === null) return false;
  const student = candidates[picked];
  return add_group_member(kind, { ...entry, "반": student["반"], "번호": student["번호"], "이름": student["이름"] });
}

export async function remove_group_member(kind, entry) {
  const { list, path, title } = GROUP_KINDS[kind];
  const removed = await change_with_checks(`${title}에서 빼는 중…`, "POST", `${path}/remove`, {
    "반": entry["반"] ?? "",
    "번호": entry["번호"] ?? "",
    "이름": entry["이름"] ?? "",
  });
  if (removed?.reply.ok) update({ [list]: removed.reply[list], ...removed.checks });
}

export async function clear_group_list(kind) {
  const { list, path, title } = GROUP_KINDS[kind];
  if (!(await confirm_action(`${title} 비우기`, `${title}을 모두 지웁니다. 되돌릴 수 없습니다.`, "모두 지우기"))) return;
  const cleared = await change_with_checks(`${title}을 비우는 중…`, "DELETE", path);
  if (cleared?.reply.ok) update({ [list]: [], ...cleared.checks });
}

export async function clear_all_groups() {
  if (!(await confirm_action("모든 그룹 비우기", "분리 그룹과 통합 그룹을 모두 지웁니다. 되돌릴 수 없습니다.", "모두 지우기"))) return;
  const cleared = await change_with_checks("모든 그룹을 비우는 중…", "POST", "/api/clear_all");
  if (cleared?.reply.ok) update({ sep_data: [], join_data: [], ...cleared.checks });
}

// Sends a change of the roster or of a group list and, once it is made, reads
// what the service says about the roster and lists now, under one busy state:
// { reply, checks }, checks null when the change was refused.
function change_with_checks(label, method, path, body, options) {
  return acting(label, async () => {
    const reply = await send(method, path, body, options);
    return { reply, checks: reply.ok ? await read_roster_checks() : null };
  });
}

// With group lists, the service's view of the groups comes along: the members
// it finds among the placed students are counted in the new result.
export async function assign(num_classes) {
  const has_groups = state.sep_data.length > 0 || state.join_data.length > 0;
  const assigned = await acting("반을 배정하는 중…", async () => {
    const reply = await send("POST", "/api/assign", { num_classes });
    if (!reply.ok) return { reply };
    const [group_status, shown] = await Promise.all([
      has_groups ? read_group_status() : null,
      with_figures(reply.result),
    ]);
    return { reply, group_status, shown };
  });
  if (!assigned?.reply.ok) return false;
  const { reply, group_status, shown } = assigned;
  update({ ...shown, num_classes, undo_remaining: 0, report: null, ...(group_status && { group_status }) });
  update({ result_groups: made_with_current_groups(state) });
  show_done(`${reply.result.stats.length}개 반으로 배정했습니다.`);
  return true;
}

// student: the name and the former class and number of the row dragged
// (student_of), so that of two namesakes in a class the dragged one moves;
// from and to are class numbers counted from 1. True when the move was made.
export function move_student(student, from, to) {
  const { name, former_class, former_number } = student;
  const body = { name, from, to, "반": former_class, "번호": former_number };
  return adjust(`${name} 학생을 ${to}반으로 옮기는 중…`, "/api/move_student", body);
}

// src is the class's position, tgt the gap it goes to (both counted from 0).
export function reorder_classes(src, tgt) {
  return adjust("반 순서를 바꾸는 중…", "/api/reorder_classes", { src, tgt });
}

// Sends a hand adjustment of the result, and reads the undo count it left.
// True when the adjustment was made.
async function adjust(label, path, body) {
  const adjusted = await acting(label, async () => {
    const reply = await send("POST", path, body);
    if (!reply.ok) return null;
    const [undo_remaining, shown] = await Promise.all([read_undo_count(), with_figures(reply.result)]);
    return { ...shown, undo_remaining };
  });
  if (adjusted) update({ ...adjusted, report: null });
  return Boolean(adjusted);
}

async function read_undo_count() {
  return (await request("GET", "/api/undo_count")).remaining;
}

// The result with what the service shows beside it (/api/class_figures), as
// one patch: the store never holds a result with the figures of another.
// Figures refused (their message shown) leave the result without them.
async function with_figures(result) {
  if (!result) return { result, class_figures: NO_CLASS_FIGURES };
  const figures = await send("GET", "/api/class_figures");
  return { result, class_figures: figures.ok === false ? NO_CLASS_FIGURES : figures };
}

// Swaps students between classes until boys and girls, former classes and
// the class averages are as even as the groups allow; one undo step.
export async function balance() {
  const balanced = await acting("남녀와 출신 반을 고르게 맞추는 중…", async () => {
    const reply = await send("POST", "/api/balance", {});
    return { reply, shown: reply.ok ? await with_figures(reply.result) : null };
  });
  if (!balanced?.reply.ok) return;
  const { reply, shown } = balanced;
  update({
    ...shown,
    undo_remaining: reply.remaining,
    report: null,
    balance: { ...reply.balance, result: reply.result },
  });
}

// Also asked for by Ctrl+Z, which has no button to be disabled.
export async function undo() {
  if (!state.result || state.undo_remaining === 0) return;
  const undone = await acting("되돌리는 중…", async () => {
    const reply = await send("POST", "/api/undo");
    return { reply, shown: reply.ok ? await with_figures(reply.result) : null };
  });
  if (!undone?.reply.ok) return;
  const { reply, shown } = undone;
  update({ ...shown, undo_remaining: reply.remaining, report: null });
  show_done(reply.remaining > 0 ? `되돌렸습니다. ${reply.remaining}단계 더 되돌릴 수 있습니다.` : "되돌렸습니다.");
}

export async function verify() {
  const reply = await act("배정 결과를 검증하는 중…", "GET", "/api/verify");
  if (!reply?.ok) return;
  update({ report: reply, result_groups: made_with_current_groups(state) });
}

export async function save_result() {
  const reply = await act("결과 저장 위치를 기다리는 중…", "POST", "/api/save_excel", {}, { quiet: dialog_closed });
  if (reply?.ok) show_done(`배정 결과를 저장했습니다: ${file_name(reply.path)}`);
  else if (reply && dialog_closed(reply)) show_note("저장하지 않았습니다.");
}
