// The verification report: broken rules in red, warnings in amber, rules
// that hold in green.

import { html } from "./html.js";

const SECTIONS = [
  { key: "errors", kind: "error", icon: "✕", title: "문제" },
  { key: "warnings", kind: "warning", icon: "!", title: "주의" },
  { key: "successes", kind: "success", icon: "✓", title: "통과" },
];

export function report_html(report) {
  const items = SECTIONS.flatMap(({ key, kind, icon, title }) =>
    (report[key] ?? []).map(
      (text) => html`<li class="report-item report-${kind}">
        <span class="report-icon" aria-hidden="true">${icon}</span>
        <span class="visually-hidden">${title}: </span><span>${text}</span>
      </li>`,
    ),
  );
  const errors = report.errors?.length ?? 0;
  const warnings = report.warnings?.length ?? 0;
  const verdict =
    errors > 0
      ? html`<span class="verdict verdict-error">문제 ${errors}건</span>`
      : warnings > 0
        ? html`<span class="verdict verdict-warning">주의 ${warnings}건</span>`
        : html`<span class="verdict verdict-success">모든 조건 통과</span>`;
  return html`<header class="report-head"><h2>검증 결과</h2>${verdict}
      <button type="button" class="icon-btn" data-action="close-report" aria-label="검증 결과 닫기" title="닫기">×</button></header>
    <ul class="report-list">${items}</ul>`;
}
