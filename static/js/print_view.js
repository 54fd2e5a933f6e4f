// The result on paper: one class per A4 page, each with a title line (class,
// headcount, boys and girls) and a table of its students. Scores are printed
// only when the teacher chooses so. The "인쇄" button asks, then opens the
// window's own print dialog; a print started another way prints the lists
// without scores.

import { cell_text, score_text } from "./format.js";
import { html, set_html } from "./html.js";
import { ask } from "./modal.js";
import { state } from "./state.js";

const COLUMNS = ["번호", "이름", "성별", "기존반", "기존번호"];

let sheet;

export function setup_print_view() {
  sheet = document.createElement("section");
  sheet.className = "print-view";
  sheet.setAttribute("aria-hidden", "true");
  document.body.append(sheet);
  window.addEventListener("beforeprint", () => {
    if (!document.body.classList.contains("printing-result")) prepare(false);
  });
  window.addEventListener("afterprint", () => {
    document.body.classList.remove("printing-result");
    sheet.replaceChildren();
  });
}

export async function print_result() {
  if (!state.result) return;
  const choice = await ask("반별 명단 인쇄", "한 반이 A4 용지 한 장에 인쇄됩니다. 성적을 함께 인쇄할지 고르세요.", [
    { label: "성적 없이 인쇄" },
    { label: "성적 포함 인쇄" },
  ]);
  if (choice === null) return;
  prepare(choice === 1);
  window.print();
}

// Puts the pages of the result shown now into the print view.
function prepare(with_scores) {
  const result = state.result;
  if (!result) return;
  const rows_of = new Map(result.stats.map((row) => [row["학급"], []]));
  for (const row of result.list) rows_of.get(row["배정학급"])?.push(row);
  const columns = with_scores ? [...COLUMNS, "성적"] : COLUMNS;
  set_html(
    sheet,
    html`${result.stats.map((stats_row, index) => {
      const rows = rows_of.get(stats_row["학급"]);
      const counts = [`${rows.length}명`, ...gender_texts(state.class_figures.classes[index])];
      return html`<article class="print-class">
        <h2><span class="print-class-name">${stats_row["학급"]}</span> <span class="print-counts">${counts.join(" · ")}</span></h2>
        <table class="print-table${with_scores ? " with-scores" : ""}">
          <thead><tr>${columns.map((column) => html`<th>${column}</th>`)}</tr></thead>
          <tbody>${rows.map(
            (row) => html`<tr><td>${row["번호"]}</td><td>${cell_text(row["이름"])}</td><td>${cell_text(row["성별"])}</td>
              <td>${row["기존반"]}</td><td>${row["기존번호"]}</td>${with_scores ? html`<td>${score_text(row["성적"])}</td>` : ""}</tr>`,
          )}</tbody>
        </table>
      </article>`;
    })}`,
  );
  document.body.classList.add("printing-result");
}

// "남 12명", "여 13명" and "기타 1명" when there are others, as the service counts them.
function gender_texts(figures) {
  if (!figures) return [];
  const { boys, girls, others } = figures;
  return [`남 ${boys}명`, `여 ${girls}명`, others ? `기타 ${others}명` : ""].filter(Boolean);
}
