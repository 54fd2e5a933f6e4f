// The students an assignment leaves out, as the question and the message name them.

import assert from "node:assert/strict";
import { test } from "node:test";

import { left_out_label, left_out_message, left_out_question } from "../../static/js/left_out.js";

const student = (name, gender, reason, ban = 1, bun = 2) => ({ "반": ban, "번호": bun, "이름": name, "성별": gender, reason });

test("each student with the reason the service gave", () => {
  const cases = [
    [student("김철수", "남자", "gender"), "김철수 (1반 2번, 성별 '남자')"],
    [student("이영희", "", "gender"), "이영희 (1반 2번, 성별 빈 칸)"],
    [student("박민수", null, "gender", "03", 7), "박민수 (03반 7번, 성별 빈 칸)"],
    [student("쌍둥이", "남", "same_student"), "쌍둥이 (1반 2번, 같은 반·번호의 다른 학생이 배정됨)"],
    [student("누구", "남", "later_reason"), "누구 (1반 2번, 배정 규칙에 맞지 않음)"],
  ];
  for (const [given, label] of cases) assert.equal(left_out_label(given), label);
});

test("the question lists ten, counts the rest and says what to fix", () => {
  const many = Array.from({ length: 12 }, (_, index) => student(`학생${index + 1}`, "M", "gender", 1, index + 1));
  const question = left_out_question(many);
  assert.match(question, /^이대로 배정하면 명단의 학생 12명이 어느 반에도 들어가지 않습니다\.\n· 학생1 \(1반 1번, 성별 'M'\)\n/);
  assert.match(question, /· 학생10 \(1반 10번, 성별 'M'\)\n· 외 2명\n/);
  assert.doesNotMatch(question, /학생11/);
  assert.match(question, /분리·통합 그룹에 넣지 않으면 배정되지 않습니다/);
  assert.doesNotMatch(question, /한 명만 배정됩니다/);
  assert.match(left_out_question([student("쌍둥이", "남", "same_student")]), /반과 번호가 같은 학생은 한 명만 배정됩니다/);
});

test("the message after the assignment names five and counts the rest", () => {
  const seven = Array.from({ length: 7 }, (_, index) => student(`학생${index + 1}`, "여자", "gender"));
  assert.equal(
    left_out_message(seven),
    "어느 반에도 배정하지 않은 학생 7명: " + seven.slice(0, 5).map(left_out_label).join(", ") + " 외 2명",
  );
});
