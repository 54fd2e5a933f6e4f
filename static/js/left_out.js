// The students an assignment places in no class, as the service names them
// (GET /api/left_out before it, "left_out" in its reply), in the teacher's words.

import { cell_text } from "./format.js";

// Students listed one per line before "외 n명".
const LISTED = 10;

const REASONS = {
  gender: (student) => {
    const gender = cell_text(student["성별"]);
    return gender === "" ? "성별 빈 칸" : `성별 '${gender}'`;
  },
  same_student: () => "같은 반·번호의 다른 학생이 배정됨",
};

// "김철수 (1반 2번, 성별 '남자')".
export function left_out_label(student) {
  const reason = REASONS[student.reason]?.(student) ?? "배정 규칙에 맞지 않음";
  return `${cell_text(student["이름"])} (${cell_text(student["반"])}반 ${cell_text(student["번호"])}번, ${reason})`;
}

// The question before an assignment that leaves these students out.
export function left_out_question(left_out) {
  const listed = left_out.slice(0, LISTED).map((student) => `· ${left_out_label(student)}`);
  if (left_out.length > LISTED) listed.push(`· 외 ${left_out.length - LISTED}명`);
  const reasons = new Set(left_out.map((student) => student.reason));
  const fixes = [
    reasons.has("gender") ? "성별이 '남'이나 '여'가 아닌 학생은 분리·통합 그룹에 넣지 않으면 배정되지 않습니다." : "",
    reasons.has("same_student") ? "반과 번호가 같은 학생은 한 명만 배정됩니다." : "",
  ].filter(Boolean);
  return `이대로 배정하면 명단의 학생 ${left_out.length}명이 어느 반에도 들어가지 않습니다.\n${listed.join("\n")}\n\n${fixes.join(" ")} 명단 파일을 고친 뒤 다시 불러오면 모두 배정할 수 있습니다.`;
}

// The message beside the result of an assignment that left them out.
export function left_out_message(left_out) {
  const named = left_out.slice(0, 5).map(left_out_label).join(", ");
  const more = left_out.length > 5 ? ` 외 ${left_out.length - 5}명` : "";
  return `어느 반에도 배정하지 않은 학생 ${left_out.length}명: ${named}${more}`;
}
