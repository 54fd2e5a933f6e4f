// How the score merge's preview is told: each student as the teacher knows
// them, and what a merge will change. No DOM: tested in tests/page/.

import { cell_text } from "./format.js";

// "1반 2번 이서연".
export function student_label(entry, name = entry["이름"]) {
  return `${cell_text(entry["반"])}반 ${cell_text(entry["번호"])}번 ${cell_text(name)}`;
}

// What 합치기 does, in sentences: which scores change, which stay, and that an
// assignment ends (a changed roster ends it, as a new roster does).
export function merge_note(counts, has_result) {
  const kept = counts.name_mismatch + counts.roster_only;
  return [
    `맞춘 학생 ${counts.matched}명의 성적을 성적 파일의 값으로 바꿉니다.`,
    kept ? `이름이 다르거나 성적 파일에 없는 학생 ${kept}명의 성적은 그대로 둡니다.` : "",
    counts.file_only ? `명단에 없는 성적 파일의 학생 ${counts.file_only}명은 넣지 않습니다.` : "",
    has_result ? "명단이 바뀌므로 지금의 배정 결과와 바꾼 내용은 지워집니다. 합친 뒤 다시 배정해 주세요." : "",
  ].filter(Boolean);
}
