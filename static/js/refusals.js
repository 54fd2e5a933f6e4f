// What kind of refusal a reply is, by its code. Refusals of the endpoints
// added since the first ones carry a code beside their message; the first
// endpoints' replies keep the bytes they have always had and carry none, so
// the few of those that the page answers in its own way are known here, and
// only here, by their fixed text. The service's tests check the same texts
// (tests/shared/uncoded_refusals.json).

// Fixed message -> code, for the refusals that carry none.
const UNCODED_REFUSALS = new Map([
  // A file dialog closed without a choice: the load dialog, then the two save dialogs.
  ["파일을 선택하지 않았습니다.", "dialog_closed"],
  ["취소되었습니다.", "dialog_closed"],
  // A workbook whose sheet holds no student.
  ["엑셀 파일에서 학생 명단을 읽어올 수 없습니다.", "roster_empty"],
]);

// The code of a reply with "ok" false ("user_error", "dialog_closed", ...),
// or null for a reply that is no refusal or one without a code.
export function refusal_code(reply) {
  if (reply?.ok !== false) return null;
  return reply.code ?? UNCODED_REFUSALS.get(reply.msg) ?? null;
}
