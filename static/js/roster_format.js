// What a roster workbook holds: the sheet "성적기초자료" whose first row names
// the columns 반, 번호, 이름, 성별, 성적, and one student a row below it.

export const ROSTER_COLUMNS = ["반", "번호", "이름", "성별", "성적"];

export const ROSTER_FORMAT = [
  "학생 명단은 이렇게 만들어 주세요.",
  "· 시트 이름: 성적기초자료",
  `· 첫 줄의 열 제목: ${ROSTER_COLUMNS.join(", ")}`,
  "· 둘째 줄부터 학생 한 명에 한 줄",
].join("\n");

// The roster columns the loaded students lack. Every student holds every
// column of its sheet, so the first one tells.
export function missing_columns(students) {
  if (!students.length) return [];
  return ROSTER_COLUMNS.filter((column) => !Object.hasOwn(students[0], column));
}
