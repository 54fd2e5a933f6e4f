import assert from "node:assert/strict";
import { test } from "node:test";

import { merge_note, student_label } from "../../static/js/score_merge.js";

test("a student is told by class, number and name, a number written as the roster holds it", () => {
  assert.equal(student_label({ 반: 1, 번호: 2, 이름: "이서연" }), "1반 2번 이서연");
  assert.equal(student_label({ 반: "2", 번호: "01", 이름: "박도윤" }, "박 도윤"), "2반 01번 박 도윤");
});

test("the note says which scores change, which stay, and that an assignment ends", () => {
  const counts = { matched: 3, name_mismatch: 1, roster_only: 2, file_only: 4 };
  assert.deepEqual(merge_note(counts, true), [
    "맞춘 학생 3명의 성적을 성적 파일의 값으로 바꿉니다.",
    "이름이 다르거나 성적 파일에 없는 학생 3명의 성적은 그대로 둡니다.",
    "명단에 없는 성적 파일의 학생 4명은 넣지 않습니다.",
    "명단이 바뀌므로 지금의 배정 결과와 바꾼 내용은 지워집니다. 합친 뒤 다시 배정해 주세요.",
  ]);
  assert.deepEqual(merge_note({ matched: 5, name_mismatch: 0, roster_only: 0, file_only: 0 }, false), [
    "맞춘 학생 5명의 성적을 성적 파일의 값으로 바꿉니다.",
  ]);
});
