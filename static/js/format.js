// Texts and numbers as the page shows them.

// A cell value as a teacher reads it: null and absent values show as nothing.
export function cell_text(value) {
  if (value === null || value === undefined) return "";
  if (typeof value === "boolean") return value ? "True" : "False";
  return String(value);
}

// A score or an average with one decimal, as in the result workbook ("95.0").
// For values the service has rounded already: it does not round as the service does.
export function one_decimal(value) {
  if (typeof value !== "number" || !Number.isFinite(value)) return "–";
  return value.toFixed(1);
}

// A score as stored: whole numbers get ".0", decimals keep their digits.
export function score_text(value) {
  if (typeof value !== "number" || !Number.isFinite(value)) return "–";
  return Number.isInteger(value) ? value.toFixed(1) : String(value);
}

// The last component of a path, for titles and toasts.
export function file_name(path) {
  return String(path ?? "").split(/[\\/]/).pop();
}
