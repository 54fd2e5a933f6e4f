// Everything a teacher can ask of the service; each action updates the page's
// copy of the working state from the reply.

import { act } from "./api.js";
import { file_name } from "./format.js";
import { ask, confirm_action } from "./modal.js";
import { state, update } from "./state.js";
import { show_done } from "./toast.js";

export const GROUP_KINDS = {
  sep: { list: "sep_data", path: "/api/sep_data", title: "분리 그룹" },
  join: { list: "join_data", path: "/api/join_data", title: "통합 그룹" },
};

export async function load_state() {
  const reply = await act("저장된 작업을 불러오는 중…", "GET", "/api/init");
  if (!reply) return false;
  update({
    student_list: reply.student_list ?? [],
    sep_data: reply.sep_data ?? [],
    join_data: reply.join_data ?? [],
    num_classes: reply.num_classes ?? 0,
    filename: reply.filename ?? "",
    result: reply.result ?? null,
    undo_remaining: null,
    report: null,
  });
  return true;
}

export async function load_roster() {
  const reply = await act("엑셀 파일 선택 창을 기다리는 중…", "POST", "/api/load_excel");
  if (!reply?.ok) return false;
  update({ student_list: reply.data, filename: reply.filename, result: null, undo_remaining: 0, report: null });
  show_done(`학생 ${reply.data.length}명을 불러왔습니다: ${reply.filename}`);
  return true;
}

export async function save_template() {
  const reply = await act("양식 저장 위치를 기다리는 중…", "POST", "/api/download_template");
  if (reply?.ok) show_done(`빈 양식을 저장했습니다: ${file_name(reply.path)}`);
}

// Adds one member; when the name belongs to several students the teacher
// picks one of them and the member is sent again with that student's 반 and 번호.
export async function add_group_member(kind, entry) {
  const { list, path, title } = GROUP_KINDS[kind];
  const reply = await act(`${title}에 추가하는 중…`, "POST", `${path}/add`, entry);
  if (reply?.ok) {
    update({ [list]: reply[list] });
    return true;
  }
  if (!reply?.duplicate) return false;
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
  const reply = await act(`${title}에서 빼는 중…`, "POST", `${path}/remove`, {
    "반": entry["반"] ?? "",
    "번호": entry["번호"] ?? "",
    "이름": entry["이름"] ?? "",
  });
  if (reply?.ok) update({ [list]: reply[list] });
}

export async function clear_group_list(kind) {
  const { list, path, title } = GROUP_KINDS[kind];
  if (!(await confirm_action(`${title} 비우기`, `${title}을 모두 지웁니다. 되돌릴 수 없습니다.`, "모두 지우기"))) return;
  const reply = await act(`${title}을 비우는 중…`, "DELETE", path);
  if (reply?.ok) update({ [list]: [] });
}

export async function clear_all_groups() {
  if (!(await confirm_action("모든 그룹 비우기", "분리 그룹과 통합 그룹을 모두 지웁니다. 되돌릴 수 없습니다.", "모두 지우기"))) return;
  const reply = await act("모든 그룹을 비우는 중…", "POST", "/api/clear_all");
  if (reply?.ok) update({ sep_data: [], join_data: [] });
}

export async function assign(num_classes) {
  const reply = await act("반을 배정하는 중…", "POST", "/api/assign", { num_classes });
  if (!reply?.ok) return false;
  update({ result: reply.result, num_classes, undo_remaining: 0, report: null });
  show_done(`${reply.result.stats.length}개 반으로 배정했습니다.`);
  return true;
}

// from and to are class numbers counted from 1.
export async function move_student(name, from, to) {
  const reply = await act(`${name} 학생을 ${to}반으로 옮기는 중…`, "POST", "/api/move_student", { name, from, to });
  if (!reply?.ok) return;
  update({ result: reply.result, undo_remaining: counted_step(from !== to), report: null });
}

// src is the class's position, tgt the gap it goes to (both counted from 0).
export async function reorder_classes(src, tgt) {
  const count = state.result?.stats.length ?? 0;
  const reply = await act("반 순서를 바꾸는 중…", "POST", "/api/reorder_classes", { src, tgt });
  if (!reply?.ok) return;
  const insert_at = src < tgt ? tgt - 1 : tgt;
  const moved = src >= 0 && src < count && tgt >= 0 && tgt <= count && insert_at !== src;
  update({ result: reply.result, undo_remaining: counted_step(moved), report: null });
}

export async function undo() {
  if (!state.result) return;
  const reply = await act("되돌리는 중…", "POST", "/api/undo");
  if (!reply?.ok) return;
  update({ result: reply.result, undo_remaining: reply.remaining, report: null });
  show_done(reply.remaining > 0 ? `되돌렸습니다. ${reply.remaining}단계 더 되돌릴 수 있습니다.` : "되돌렸습니다.");
}

export async function verify() {
  const reply = await act("배정 결과를 검증하는 중…", "GET", "/api/verify");
  if (reply?.ok) update({ report: reply });
}

export async function save_result() {
  const reply = await act("결과 저장 위치를 기다리는 중…", "POST", "/api/save_excel");
  if (reply?.ok) show_done(`배정 결과를 저장했습니다: ${file_name(reply.path)}`);
}

// The undo count after a change that did or did not store an undo step.
function counted_step(stored) {
  if (state.undo_remaining === null) return null;
  return state.undo_remaining + (stored ? 1 : 0);
}
