// Everything a teacher can ask of the service; each action updates the page's
// copy of the working state from the reply.

import { act, acting, request, send } from "./api.js";
import { cell_text, file_name } from "./format.js";
import { ask, confirm_action } from "./modal.js";
import { left_out_message, left_out_question } from "./left_out.js";
import { made_with_current_groups } from "./result_freshness.js";
import { refusal_code } from "./refusals.js";
import { read_group_status, read_roster_checks } from "./roster_checks.js";
import { ROSTER_FORMAT, missing_columns } from "./roster_format.js";
import { NO_CLASS_FIGURES, state, update } from "./state.js";
import { show_done, show_note, show_problem } from "./toast.js";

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
    const [checks, steps, shown] = await Promise.all([
      read_roster_checks(),
      read_step_counts(),
      with_figures(reply.result ?? null),
    ]);
    return { reply, checks, steps, shown };
  });
  if (!loaded) return false;
  const { reply, checks, steps, shown } = loaded;
  update({
    student_list: reply.student_list ?? [],
    sep_data: reply.sep_data ?? [],
    join_data: reply.join_data ?? [],
    num_classes: reply.num_classes ?? 0,
    filename: reply.filename ?? "",
    ...shown,
    ...steps,
    report: null,
    ...checks,
  });
  // State files the service could not read and set aside, each said until closed.
  for (const notice of reply.file_notices ?? []) show_problem(notice, { lasting: true });
  return true;
}

// Brings in the roster the teacher picks in the file dialog, or with
// { trial: true } the trial roster. A file already in the roster's own form
// is loaded at once ("loaded"); any other is previewed first ("previewed"),
// and apply_import loads it. A new roster ends the current result and its
// hand adjustments, so the teacher is asked first. False when nothing came.
export async function load_roster(body = {}) {
  if (state.result && !(await new_roster_confirmed())) return false;
  if (body.trial) return take_roster(await change_with_checks("예시 명단을 불러오는 중…", "POST", "/api/load_excel", body, { quiet: holds_no_students }));
  const reply = await act("명단 파일 선택 창을 기다리는 중…", "POST", "/api/import/preview", {}, { quiet: dialog_closed });
  if (!reply?.ok) {
    if (reply && dialog_closed(reply)) show_note("파일을 고르지 않았습니다. 명단은 그대로입니다.");
    return false;
  }
  if (reply.preview.plain_form) return (await apply_import(reply.preview.choices)) && "loaded";
  update({ import_preview: reply.preview });
  return "previewed";
}

// The preview of the same file by changed choices.
export async function preview_import(choices) {
  const reply = await act("미리 보기를 다시 읽는 중…", "POST", "/api/import/preview", { choices });
  if (reply?.ok) update({ import_preview: reply.preview });
}

// Loads the previewed file by the choices; "loaded" when the roster was replaced.
export async function apply_import(choices) {
  const loaded = take_roster(await change_with_checks("명단을 불러오는 중…", "POST", "/api/import/apply", { choices }));
  if (loaded) update({ import_preview: null });
  return loaded;
}

export function cancel_import() {
  update({ import_preview: null });
}

// Previews the score file the teacher picks against the roster; true when a
// preview came.
export async function preview_scores() {
  const reply = await act("성적 파일 선택 창을 기다리는 중…", "POST", "/api/import/scores/preview", {}, { quiet: dialog_closed });
  if (!reply?.ok) {
    if (reply && dialog_closed(reply)) show_note("파일을 고르지 않았습니다. 명단은 그대로입니다.");
    return false;
  }
  update({ score_preview: reply.scores });
  return true;
}

// The preview of the same score file by changed choices.
export async function preview_scores_again(choices) {
  const reply = await act("성적 파일을 다시 읽는 중…", "POST", "/api/import/scores/preview", { choices });
  if (reply?.ok) update({ score_preview: reply.scores });
}

// Merges the previewed score file's scores into the roster; "loaded" when the
// roster changed. An assignment ends with it, so the teacher is asked first.
export async function apply_scores(choices) {
  if (state.result && !(await scores_merge_confirmed())) return false;
  const merged = state.score_preview.counts.matched;
  return take_roster(await change_with_checks("성적을 합치는 중…", "POST", "/api/import/scores/apply", { choices }), () => `성적 파일에서 학생 ${merged}명의 성적을 합쳤습니다.`);
}

export function cancel_scores() {
  update({ score_preview: null });
}

function scores_merge_confirmed() {
  return roster_change_confirmed("성적을 합칠까요?", "성적을 합치면 명단이 바뀌어", "성적 합치기", "합친 뒤 다시 배정해 주세요.");
}

// Takes in the roster a load replied with; "loaded", or false when it came to
// nothing. `done` says what was done, from the reply.
function take_roster(loaded, done = (reply) => `학생 ${reply.data.length}명을 불러왔습니다: ${reply.filename}`) {
  if (!loaded) return false;
  const { reply, checks } = loaded;
  if (!reply.ok) {
    if (holds_no_students(reply)) explain_roster_format("고른 엑셀 파일에서 학생 명단을 읽어올 수 없습니다.");
    return false;
  }
  update({
    student_list: reply.data,
    filename: reply.filename,
    result: null,
    class_figures: NO_CLASS_FIGURES,
    undo_remaining: 0,
    redo_remaining: 0,
    report: null,
    // A score file previewed against the roster before is matched to it no longer.
    score_preview: null,
    ...checks,
  });
  // A workbook without the sheet "성적기초자료" is read from its first sheet,
  // which may hold anything: then the explanation stands alone, not beside a success.
  const missing = missing_columns(reply.data);
  if (missing.length) explain_roster_format(`불러온 시트에 ${missing.join(", ")} 열이 없습니다.`);
  else show_done(done(reply));
  return "loaded";
}

function new_roster_confirmed() {
  return roster_change_confirmed("새 명단을 불러올까요?", "새 명단을 불러오면", "새 명단 불러오기", "결과를 남기려면 먼저 결과 엑셀 저장을 하세요.");
}

// Asked before a change of the roster ends the result and its hand adjustments.
function roster_change_confirmed(title, change, confirm_label, advice) {
  const lost = [`· 배정 결과 ${state.result.stats.length}개 반`, ...lost_steps()];
  return confirm_action(
    title,
    `${change} 다음이 지워지고, 되돌릴 수 없습니다.\n${lost.join("\n")}\n분리·통합 그룹과 학급 수는 그대로 남습니다. ${advice}`,
    confirm_label,
  );
}

// The changes made by hand since the assignment that a new assignment or
// roster ends, as lines of a question; none when there are none.
function lost_steps() {
  const { undo_remaining: undo, redo_remaining: redo } = state;
  return [
    undo > 0 ? `· 배정 뒤 바꾼 내용 ${undo}단계 (되돌리기 기록)` : "",
    redo > 0 ? `· 되돌린 뒤 다시 실행할 수 있는 ${redo}단계` : "",
  ].filter(Boolean);
}

// Asked before a new assignment replaces a result that was changed by hand.
function new_assignment_confirmed(num_classes) {
  const lost = lost_steps();
  if (!state.result || !lost.length) return true;
  return confirm_action(
    "다시 배정할까요?",
    `${num_classes}개 반으로 다시 배정하면 다음이 지워지고, 되돌릴 수 없습니다.\n${lost.join("\n")}\n지금 결과를 남기려면 먼저 결과 엑셀 저장을 하세요.`,
    "다시 배정하기",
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
// picks one of them (of those in the 반 or with the 번호 typed, when one of
// them was) and the member is sent again with that student's 반 and 번호.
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
  const { candidates, note } = await narrowed_namesakes(entry, reply.candidates ?? []);
  if (candidates.length === 1) return add_group_member(kind, entry_of(entry, candidates[0]));
  const picked = await ask(
    "같은 이름의 학생",
    `${note}'${entry["이름"]}' 학생이 ${candidates.length}명 있습니다. ${title}에 넣을 학생을 고르세요.`,
    candidates.map((student) => ({
      label: `${student["반"] ?? ""}반 ${student["번호"] ?? ""}번 ${student["이름"] ?? ""}`,
      detail: [student["성별"], student["성적"] !== undefined ? `${student["성적"]}점` : ""].filter(Boolean).join(" · "),
    })),
  );
  if (picked === null) return false;
  return add_group_member(kind, entry_of(entry, candidates[picked]));
}

// The entry naming this roster student by its 반, 번호 and 이름.
function entry_of(entry, student) {
  return { ...entry, "반": student["반"], "번호": student["번호"], "이름": student["이름"] };
}

// The namesakes to choose from: with a 반 or 번호 typed, those that fit it
// (the service knows which); when none does, all of them with a note saying so.
async function narrowed_namesakes(entry, namesakes) {
  const typed = [["반", "반"], ["번호", "번"]].filter(([field]) => cell_text(entry[field]).trim() !== "");
  if (!typed.length) return { candidates: namesakes, note: "" };
  const fitting = await acting("같은 이름의 학생을 찾는 중…", () => fitting_students(entry));
  if (fitting?.length) return { candidates: fitting, note: "" };
  const place = typed.map(([field, unit]) => `${cell_text(entry[field]).trim()}${unit}`).join(" ");
  return { candidates: namesakes, note: fitting ? `${place}에는 '${entry["이름"]}' 학생이 없습니다. ` : "" };
}

// The roster students with the entry's name whose 반 and 번호 fit the entry's
// where it gives them; null when the service refused (the teacher was told why).
async function fitting_students(entry) {
  const typed = { "이름": entry["이름"] ?? "", "반": entry["반"] ?? "", "번호": entry["번호"] ?? "" };
  const reply = await send("POST", "/api/roster_matches", typed);
  return reply.ok ? reply.candidates : null;
}

// Adds the students of a pasted list of names to one group, each that the
// roster holds once; the teacher is told who was added and, name by name,
// who was not and why.
export async function add_group_members(kind, group, names) {
  const { list, title } = GROUP_KINDS[kind];
  if (!state.student_list.length) {
    show_problem("학생 명단이 로드되지 않았습니다. 먼저 명단을 불러오세요.");
    return false;
  }
  const outcome = await acting(`${title}에 ${names.length}명을 넣는 중…`, async () => {
    const sorted = { added: [], missing: [], namesakes: [], refused: [] };
    let entries = null;
    for (const name of names) entries = (await add_pasted_name(kind, group, name, sorted)) ?? entries;
    return { sorted, entries, checks: entries ? await read_roster_checks() : null };
  });
  if (!outcome) return false;
  const { sorted, entries, checks } = outcome;
  if (entries) update({ [list]: entries, ...checks });
  await tell_pasted(`${title} ${group}그룹`, names.length, sorted);
  return sorted.added.length > 0;
}

// Adds one pasted name, sorting it into `sorted`; the list after the add, or
// null when it was not added.
async function add_pasted_name(kind, group, name, sorted) {
  const fitting = await fitting_students({ "이름": name });
  if (!fitting) {
    sorted.refused.push(name);
    return null;
  }
  if (fitting.length === 0) {
    sorted.missing.push(name);
    return null;
  }
  if (fitting.length > 1) {
    sorted.namesakes.push(`${name} (${fitting.length}명)`);
    return null;
  }
  const { path, list } = GROUP_KINDS[kind];
  const entry = entry_of({ "그룹": group }, fitting[0]);
  const reply = await send("POST", `${path}/add`, entry, { quiet: () => true });
  if (!reply.ok) {
    sorted.refused.push(`${name}: ${reply.msg}`);
    return null;
  }
  sorted.added.push(name);
  return reply[list];
}

function tell_pasted(where, count, { added, missing, namesakes, refused }) {
  if (added.length === count) {
    show_done(`${where}에 ${count}명을 넣었습니다.`);
    return null;
  }
  const lines = [
    `이름 ${count}개 가운데 ${added.length}명을 ${where}에 넣었습니다.`,
    missing.length ? `명단에 없는 이름: ${missing.join(", ")}` : "",
    namesakes.length ? `같은 이름의 학생이 여럿인 이름: ${namesakes.join(", ")}\n  반이나 번호를 함께 넣어 하나씩 추가하세요.` : "",
    refused.length ? `넣지 못한 이름: ${refused.join(", ")}` : "",
  ];
  return ask("붙여 넣은 이름", lines.filter(Boolean).join("\n"), [], "닫기");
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

// Asked first when the assignment would leave students out of every class
// (the service names them, GET /api/left_out); a refusal there (no roster,
// a roster that cannot be read) is shown and ends the assignment. More
// classes than students to place asks nothing: the assignment refuses them.
async function left_out_confirmed(num_classes) {
  const reply = await act("배정할 명단을 확인하는 중…", "GET", "/api/left_out");
  if (!reply?.ok) return false;
  if (!reply.left_out.length || num_classes > reply.roster_size - reply.left_out.length) return true;
  const confirmed = await confirm_action("배정되지 않는 학생이 있습니다", left_out_question(reply.left_out), "그래도 배정하기");
  if (!confirmed) show_note("배정하지 않았습니다. 명단과 결과는 그대로입니다.");
  return confirmed;
}

// With group lists, the service's view of the groups comes along: the members
// it finds among the placed students are counted in the new result. A roster
// file changed on disk became the roster: it comes with the reply, and what
// the service says of it comes along too.
export async function assign(num_classes) {
  if (!(await new_assignment_confirmed(num_classes))) return false;
  if (!(await left_out_confirmed(num_classes))) return false;
  const has_groups = state.sep_data.length > 0 || state.join_data.length > 0;
  const assigned = await acting("반을 배정하는 중…", async () => {
    const reply = await send("POST", "/api/assign", { num_classes });
    if (!reply.ok) return { reply };
    const roster_replaced = Array.isArray(reply.student_list);
    const [checks, group_status, shown] = await Promise.all([
      roster_replaced ? read_roster_checks() : null,
      has_groups && !roster_replaced ? read_group_status() : null,
      with_figures(reply.result),
    ]);
    return { reply, checks, group_status, shown };
  });
  if (!assigned?.reply.ok) return false;
  const { reply, checks, group_status, shown } = assigned;
  update({
    ...shown,
    num_classes,
    undo_remaining: 0,
    redo_remaining: 0,
    report: null,
    ...(group_status && { group_status }),
    ...(checks && { student_list: reply.student_list, ...checks }),
  });
  update({ result_groups: made_with_current_groups(state) });
  if (reply.roster_notice) show_problem(reply.roster_notice.msg);
  if (reply.left_out?.length) show_problem(left_out_message(reply.left_out), { about_result: true });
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

// Sends a hand adjustment of the result, and reads the undo and redo counts
// it left. True when the adjustment was made.
async function adjust(label, path, body) {
  const adjusted = await acting(label, async () => {
    const reply = await send("POST", path, body);
    if (!reply.ok) return null;
    const [steps, shown] = await Promise.all([read_step_counts(), with_figures(reply.result)]);
    return { ...shown, ...steps };
  });
  if (adjusted) update({ ...adjusted, report: null });
  return Boolean(adjusted);
}

// { undo_remaining, redo_remaining } as the service counts them.
async function read_step_counts() {
  const [undo, redo] = await Promise.all([request("GET", "/api/undo_count"), request("GET", "/api/redo_count")]);
  return { undo_remaining: undo.remaining, redo_remaining: redo.remaining };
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
// With keep_hand_moved the students the teacher moved by hand stay where they are.
export async function balance(keep_hand_moved) {
  const balanced = await acting("남녀와 출신 반을 고르게 맞추는 중…", async () => {
    const reply = await send("POST", "/api/balance", { keep_hand_moved });
    if (!reply.ok) return { reply };
    const [steps, shown] = await Promise.all([read_step_counts(), with_figures(reply.result)]);
    return { reply, steps, shown };
  });
  if (!balanced?.reply.ok) return;
  const { reply, steps, shown } = balanced;
  update({
    ...shown,
    ...steps,
    report: null,
    balance: { ...reply.balance, result: reply.result },
  });
}

// Also asked for by Ctrl+Z, which has no button to be disabled.
export async function undo() {
  if (!state.result || state.undo_remaining === 0) return;
  const undone = await step_through("되돌리는 중…", "/api/undo");
  if (!undone) return;
  const left = undone.undo_remaining;
  show_done(left > 0 ? `되돌렸습니다. ${left}단계 더 되돌릴 수 있습니다.` : "되돌렸습니다.");
}

// Makes again what undo took back. Also asked for by Ctrl+Y and Ctrl+Shift+Z.
export async function redo() {
  if (!state.result || state.redo_remaining === 0) return;
  const redone = await step_through("다시 실행하는 중…", "/api/redo");
  if (!redone) return;
  const left = redone.redo_remaining;
  show_done(left > 0 ? `다시 실행했습니다. ${left}단계 더 다시 실행할 수 있습니다.` : "다시 실행했습니다.");
}

// An undo or a redo with the counts it left; null when it was not made.
async function step_through(label, path) {
  const stepped = await acting(label, async () => {
    const reply = await send("POST", path);
    if (!reply.ok) return null;
    const [steps, shown] = await Promise.all([read_step_counts(), with_figures(reply.result)]);
    return { ...shown, ...steps };
  });
  if (stepped) update({ ...stepped, report: null });
  return stepped;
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
