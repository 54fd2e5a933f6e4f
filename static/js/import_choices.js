// The import's choices as the preview's controls change them, and how the
// rows an error names are told. No DOM: tested in tests/page/.

// The fields a teacher may point at a column, in the order the preview lists them.
export const IMPORT_FIELDS = ["이름", "반", "번호", "학번", "성별", "성적", "학년", "비고"];

// The kinds of rows set aside that may be taken back as students.
export const TAKE_BACK_KINDS = ["total", "hidden", "leaver"];

const SHOWN_PLACES = 6;

// The choices with one control's change: { field, column } (column "" for
// none), { sheet, on }, { header_row }, { header_rows }, { class_from_sheet },
// { take_back: kind, on }. The choices given are not changed.
export function choices_with(choices, change) {
  const next = structuredClone(choices);
  if ("field" in change) next.columns[change.field] = change.column === "" ? null : Number(change.column);
  if ("sheet" in change) {
    next.sheets = next.sheets.filter((name) => name !== change.sheet);
    if (change.on) next.sheets.push(change.sheet);
  }
  if ("header_row" in change) next.header_row = Math.max(1, Math.trunc(Number(change.header_row)) || 1);
  if ("header_rows" in change) next.header_rows = change.header_rows ? 2 : 1;
  if ("class_from_sheet" in change) next.class_from_sheet = change.class_from_sheet;
  if ("take_back" in change) {
    next.take_back = next.take_back.filter((kind) => kind !== change.take_back);
    if (change.on) next.take_back.push(change.take_back);
  }
  return next;
}

// "5행, 9행, 12행" and, beyond six places, "… 외 4곳".
export function places_text(places) {
  const shown = places.slice(0, SHOWN_PLACES).join(", ");
  return places.length > SHOWN_PLACES ? `${shown} 외 ${places.length - SHOWN_PLACES}곳` : shown;
}
