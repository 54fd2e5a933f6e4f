// Which student a result row is: the former class and number with the name,
// as the row gives them. Rows with equal keys show the same student.

import { cell_text } from "./format.js";

export function student_key(row) {
  return key_of(String(row["기존반"] ?? ""), String(row["기존번호"] ?? ""), cell_text(row["이름"]));
}

export function key_of(former_class, former_number, name) {
  return `${former_class}\u0000${former_number}\u0000${name}`;
}
